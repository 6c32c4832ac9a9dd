#!/usr/bin/env python3
"""Times the eight solver programs on one perturbed cantilever, the mesh of bench/fem-vs-peer
(quarn_make_mesh perturbed-cantilever <ny> 0.2: (4 ny + 1)(ny + 1) nodes).

Each program runs as a whole process, the programs taking turns, --runs times. The adaptive
programs (QuarnAppESFEM, QuarnAppEFGold, QuarnAppEFGNew) are stopped after their first pass
by a refiner that fails (`false`, named by QUARN_REFINE), so that every row times one
analysis of the same mesh: the pass with its estimate and result files, then the failed
start of the refiner (about a millisecond) and status 1; a pass whose estimate already
meets the allowable error ends the run there with status 0. Printed per program: the best
and the median wall time, the median over QuarnAppFEM's median, and the peak resident
memory of the process (largest of the runs). A run counts when the program leaves its result
file (<base><program's suffix>.out) in its folder.

Usage: bench/programs.py [--runs N] [--ny 100] [--programs P,Q,...] [build folder]
       (default: build/release; run `make release` first). Not a test.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

import benchrun

PROGRAMS = ["QuarnAppFEM", "QuarnAppESFEM", "QuarnAppNSFEM", "QuarnAppESPIM", "QuarnAppNSPIM", "QuarnAppESRPIM",
            "QuarnAppEFGold", "QuarnAppEFGNew"]

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--ny", type=int, default=100)
parser.add_argument("--programs", default=",".join(PROGRAMS))
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
programs = args.programs.split(",")
if "QuarnAppFEM" not in programs:
    programs.insert(0, "QuarnAppFEM")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
benchrun.require(make_mesh, *(os.path.join(bin_dir, p) for p in programs))
failing_refiner = shutil.which("false")
if not failing_refiner:
    sys.exit("programs.py: no `false` to stand in for a failing refiner")
env = dict(os.environ, QUARN_REFINE=failing_refiner)

with tempfile.TemporaryDirectory() as work:
    source = os.path.join(work, "beam")
    text, status, _, _ = benchrun.run([make_mesh, "perturbed-cantilever", str(args.ny), "0.2", source], work)
    if status != 0:
        sys.exit(f"programs.py: quarn_make_mesh failed:\n{text}")
    print(text.strip())
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {' '.join(f.read().split()[:3])}")
    walls = {p: [] for p in programs}
    peaks = {p: 0.0 for p in programs}
    for _ in range(args.runs):
        for program in programs:
            folder = os.path.join(work, program)
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            for suffix in (".tem", ".in"):
                shutil.copy(source + suffix, folder)
            text, status, wall, peak = benchrun.run([os.path.join(bin_dir, program), "beam.in"], folder,
                                                    merge_stderr=True, env=env)
            if status not in (0, 256) or not any(f.endswith(".out") for f in os.listdir(folder)):
                sys.exit(f"programs.py: {program} failed (status {status >> 8}):\n{text[-2000:]}")
            walls[program].append(wall)
            peaks[program] = max(peaks[program], peak)
    with open("/proc/loadavg") as f:
        print(f"load average at the end: {' '.join(f.read().split()[:3])}")
    base = statistics.median(walls["QuarnAppFEM"])
    print(f"{'program':<16} {'best s':>8} {'median s':>9} {'/ FEM':>6} {'peak MiB':>9}")
    for program in programs:
        median = statistics.median(walls[program])
        print(f"{program:<16} {min(walls[program]):>8.2f} {median:>9.2f} {median / base:>6.1f} {peaks[program]:>9.0f}")
