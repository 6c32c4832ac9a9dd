#!/usr/bin/env python3
"""Times the result viewer's open of a result file and its redraws.

The file is one step of the plate with a hole at about 40,000 nodes (quarn_make_results
large: 40,186 nodes, 79,524 cells, three integration points per cell, a smooth field). The
driver quarn_viewer_bench opens it --repeat times (the document's whole open: the checks,
the read of the step and the range of every quantity), fits the view to a client area of
--size pixels as at program start and times the view's paint, off screen, in four modes:
smooth and leaped colour of the Mises stress with cell edges, the border and the ruler;
line-only contours with the border and the ruler; node symbols with displacement arrows, the
border and the vector legend. A paint draws the frame into a fresh bitmap of the client size
and copies it onto the window's picture. Then it fills a section line of 1000 samples across
the plate, typed between two model points and dragged between two pixels of the fitted view
from off the body (trimmed to it), along a cut from the top of the hole to the top edge and
a diagonal across the plate; each fill is checked against the plate's geometry and the
driver fails when one comes out short or misplaced. Printed: best and median milliseconds.

Usage: bench/viewer.py [--repeat N] [--size 1280x1024] [--keep DIR] [build folder]
       (default: build/release; run `make release` first). Not a test.
"""
import argparse
import os
import subprocess

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=20)
parser.add_argument("--size", default="1280x1024")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_results = os.path.join(bin_dir, "quarn_make_results")
driver = os.path.join(bin_dir, "quarn_viewer_bench")
benchrun.require(make_results, driver)
width, height = args.size.lower().split("x")


def body(work):
    subprocess.run([make_results, "large", "plate"], cwd=work, check=True, capture_output=True)
    subprocess.run([driver, os.path.join(work, "plate.out"), str(args.repeat), width, height], check=True)


benchrun.in_work_folder(args.keep, body)
