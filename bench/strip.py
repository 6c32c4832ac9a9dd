#!/usr/bin/env python3
"""Times the pass before the solve on long strips, where boundary conditions run along
thousands of boundary nodes.

A strip (quarn_make_mesh strip <nx>) is nx x 8 squares of side 1.5, depth 12: held along
its bottom edge by a prescribed line, pressed along its top edge by a load line, both
listed node by node as the modeller writes them. For each length and each of QuarnAppFEM,
QuarnAppEFGold and QuarnAppEFGNew, quarn_pass_bench takes one analysis pass as the program
does and times its steps: reading and setting up the model (with the split of the lines
into boundary segments), preparing the block (numbering, supports, shape functions,
stiffness, loads, prescribed displacements) and the solve. Printed: the median of --repeat
runs (the programs interleaved) of the time before the solve (reading and preparing), that
time per 1,000 nodes, and the solve. With every step linear, the time per 1,000 nodes stays
flat as the strip grows.

Usage: bench/strip.py [--repeat N] [--nx 1000,2000,4000,8000,16000] [--programs FEM,EFGold,EFGNew]
                      [build folder]      (default: build/release; run `make release` first)
Not a test.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--nx", default="1000,2000,4000,8000,16000")
parser.add_argument("--programs", default="FEM,EFGold,EFGNew")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
driver = os.path.join(bin_dir, "quarn_pass_bench")
benchrun.require(make_mesh, driver)
programs = args.programs.split(",")


def one_pass(program, base, work):
    done = subprocess.run([driver, program, base + ".in"], cwd=work, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"strip.py: quarn_pass_bench {program} {base}.in failed:\n{done.stderr[-2000:]}")
    found = {}
    for line in done.stderr.splitlines():
        key, _, value = line.partition(" ")
        found[key] = float(value)
    return found


with open("/proc/loadavg") as f:
    print(f"load average at the start: {' '.join(f.read().split()[:3])}")
print(f"{'nodes':>8} {'program':<8} {'before solve s':>14} {'per 1000 nodes s':>16} {'of it reading s':>15} "
      f"{'solve s':>8}")
with tempfile.TemporaryDirectory() as work:
    for nx in [int(v) for v in args.nx.split(",")]:
        base = f"strip{nx}"
        subprocess.run([make_mesh, "strip", str(nx), base], cwd=work, check=True, stdout=subprocess.DEVNULL)
        runs = {p: [] for p in programs}
        for _ in range(args.repeat):
            for p in programs:
                runs[p].append(one_pass(p, base, work))
        nodes = 9 * (nx + 1)
        for p in programs:
            before = statistics.median(r["read"] + r["prepare"] for r in runs[p])
            read = statistics.median(r["read"] for r in runs[p])
            solve = statistics.median(r["solve"] for r in runs[p])
            print(f"{nodes:>8,} {p:<8} {before:>14.3f} {1000.0 * before / nodes:>16.4f} {read:>15.3f} "
                  f"{solve:>8.3f}", flush=True)
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
with open("/proc/loadavg") as f:
    print(f"load average at the end: {' '.join(f.read().split()[:3])}")
