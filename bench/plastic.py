#!/usr/bin/env python3
"""Times the plastic analysis of the meshfree block (quarn_meshfree_driver --plastic) on the
elastic-perfectly plastic cantilever (quarn_make_mesh plastic-cantilever <ny> <load> <base>:
96 x 12, yield stress 250, clamped at x = 0, parabolic end shear).

Usage: bench/plastic.py [--sizes 17,35] [--load 0.9] [--code 2] [--keep DIR] [build folder]
       (default: build/release; build quarn_meshfree_driver and quarn_make_mesh there first)

The end shear carries --load times the limit load 93.75 (default 0.9, below it, so every
increment converges). For each size it prints the increments after the first step, the
iterations per increment, the time per increment (the driver's plastic time, which also
holds the second reading of the model, the preparation and the first step, over the
increments), the time per iteration per 1,000 nodes and the peak resident memory of the
process. With --keep the mesh, analysis and result files (plastic<ny>.out) stay in DIR, with
the block's cache files of the last size. Not a test.
"""
import argparse
import os
import re
import subprocess
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--sizes", default="17,35")
parser.add_argument("--load", default="0.9")
parser.add_argument("--code", type=int, default=2)
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
build = os.path.abspath(args.build)
sizes = [int(s) for s in args.sizes.split(",")]
driver = os.path.join(build, "bin", "quarn_meshfree_driver")
make_mesh = os.path.join(build, "bin", "quarn_make_mesh")
benchrun.require(driver, make_mesh)

progress = re.compile(r"^Increment: (\d+), Iteration: (\d+),")


def run(base, work):
    """The driver's output of one plastic run and its peak resident MiB."""
    text, status, _, peak = benchrun.run([driver, "--plastic", base + ".in", str(args.code)], work,
                                         merge_stderr=True)
    if status != 0:
        sys.exit(f"{driver} --plastic {base}.in {args.code} failed with status {status}:\n{text[-2000:]}")
    return text, peak

def bench(work):
    print(f"{'nodes':>8} {'points':>7} {'increments':>10} {'iter/incr':>9} {'s/incr':>8} "
          f"{'ms/iter/1000 nodes':>18} {'MiB':>7}")
    for ny in sizes:
        base = f"plastic{ny}"
        subprocess.run([make_mesh, "plastic-cantilever", str(ny), args.load, os.path.join(work, base)],
                       check=True, capture_output=True)
        text, peak = run(base, work)
        figures = {}
        last = {}  # increment -> its last iteration
        for line in text.splitlines():
            m = progress.match(line)
            if m:
                last[int(m.group(1))] = int(m.group(2))
                continue
            key, _, value = line.partition(" ")
            figures[key] = value
        if figures.get("plastic_ok") != "1":
            sys.exit(f"plastic{ny}: the analysis did not reach the full load")
        nodes = int(figures["nodes"])
        seconds = float(figures["plastic"])
        increments = len(last)
        iterations = sum(last.values())
        print(f"{nodes:>8} {int(figures['points']):>7} {increments:>10} {iterations / increments:>9.1f} "
              f"{seconds / increments:>8.3f} {1e3 * seconds / iterations / (nodes / 1000.0):>18.3f} {peak:>7.0f}",
              flush=True)


benchrun.in_work_folder(args.keep, bench)
