#!/usr/bin/env python3
"""Times the skyline factorisation with several thread counts, on all the processors the
script may use and on two of them (as `taskset -c` would restrict it).

quarn_skyline_bench factorises the finite-element system of the perturbed cantilever of
bench/fem-vs-peer (quarn_make_mesh perturbed-cantilever <ny> 0.2, ny 200: 161,001 nodes)
with 1, 2, 4 and 8 threads and with the program's own choice (the processors of its mask,
helpers that stand aside while the calling thread waits for them too much), and checks that
every count gives the same factors to the bit. Printed per mask: the median of --repeat runs
(the masks interleaved) of each factorisation, and the row groups each thread finished in
the last run, the calling thread's first. The program's choice under two processors is set
against the two-thread time there.

Usage: bench/threads.py [--repeat N] [--ny 200] [build folder]
       (default: build/release; run `make release` first). Not a test.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--ny", type=int, default=200)
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
bench = os.path.join(bin_dir, "quarn_skyline_bench")
benchrun.require(make_mesh, bench)

mine = sorted(os.sched_getaffinity(0))
if len(mine) < 2:
    sys.exit("threads.py: fewer than two processors to run on")
masks = {f"all {len(mine)} processors": set(mine), f"processors {mine[0]},{mine[1]}": {mine[0], mine[1]}}
counts = ["1", "2", "4", "8", "0"]
LINE = re.compile(r"factorise, (.+?)\s+([0-9.]+) s(.*?)groups: (.*)$")


def run(mask, work):
    done = subprocess.run([bench, "beam.in", *counts], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, preexec_fn=lambda: os.sched_setaffinity(0, mask))
    if done.returncode != 0:
        sys.exit(f"threads.py: quarn_skyline_bench failed:\n{done.stderr[-2000:]}")
    found = []
    for line in done.stderr.splitlines():
        m = LINE.search(line)
        if m:
            if m.group(3).strip():
                sys.exit(f"threads.py: {line.strip()}")
            found.append((m.group(1).strip(), float(m.group(2)), m.group(4).strip()))
    if len(found) != len(counts):
        sys.exit(f"threads.py: unexpected output:\n{done.stderr[-2000:]}")
    return found


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


with tempfile.TemporaryDirectory() as work:
    info = subprocess.run([make_mesh, "perturbed-cantilever", str(args.ny), "0.2", os.path.join(work, "beam")],
                          check=True, capture_output=True, text=True).stdout.strip()
    print(info)
    print(f"load average at the start: {load()}")
    results = {name: [] for name in masks}
    for _ in range(args.repeat):
        for name, mask in masks.items():
            results[name].append(run(mask, work))
    print(f"load average at the end: {load()}")
    for name in masks:
        print(f"\n{name} (median of {args.repeat})")
        print(f"  {'threads':<20} {'factorise s':>11}   row groups by thread (last run)")
        medians = {}
        for i, _ in enumerate(counts):
            label = results[name][-1][i][0]
            medians[label] = statistics.median(r[i][1] for r in results[name])
            print(f"  {label:<20} {medians[label]:>11.3f}   {results[name][-1][i][2]}")
        two = medians.get("2 thread(s)")
        chosen = medians.get("program's choice")
        if two and chosen:
            print(f"  program's choice / 2 threads: {chosen / two:.2f}")
