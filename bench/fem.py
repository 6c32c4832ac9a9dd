#!/usr/bin/env python3
"""Times QuarnAppFEM on structured cantilever meshes (quarn_make_mesh cantilever <ny>).

Usage: bench/fem.py [--repeat N] [--sizes 25,50,100,200] [build folder ...]
       (default: build/release; run `make release` first)

Each size runs N times (default 3) with every build given, the builds taking turns, and
the best wall time is printed with the peak resident memory of that run and the tip
deflection (exact -8.9000E-03). Other work on the machine slows single runs; the best of
several is the figure to compare. Not a test.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--sizes", default="25,50,100,200")
parser.add_argument("builds", nargs="*", default=[os.path.join(top, "build", "release")])
args = parser.parse_args()
builds = [os.path.abspath(b) for b in args.builds]
sizes = [int(s) for s in args.sizes.split(",")]


def peak_and_time(build, base, work):
    """Wall time and peak resident MiB of one run."""
    fem = os.path.join(build, "bin", "QuarnAppFEM")
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(work)
        fd = os.open(os.devnull, os.O_RDWR)
        for stream in (0, 1, 2):
            os.dup2(fd, stream)
        os.execv(fem, [fem, base + ".in"])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{fem} {base}.in failed with status {status}")
    return wall, usage.ru_maxrss / 1024.0


def tip_uy(work, base, ny):
    tip = 4 * ny + (4 * ny + 1) * (ny // 2) + 1
    with open(os.path.join(work, base + ".msg")) as msg:
        rows = [line.split() for line in msg]
    disp = [r for r in rows if len(r) == 4 and r[0] == str(tip)]
    return disp[1][2] if len(disp) > 1 else "?"


# The mesh generator of any build given (the meshes are the same).
make_mesh = next((m for m in (os.path.join(b, "bin", "quarn_make_mesh") for b in builds) if os.path.exists(m)),
                 None)
if make_mesh is None:
    sys.exit("no quarn_make_mesh in the builds given")
header = f"{'nodes':>8} {'cells':>8}"
for b in builds:
    name = os.path.basename(b.rstrip("/"))
    header += f" | {name[:14]:>14} s {'MiB':>7}"
print(header + "  tip uy")
with tempfile.TemporaryDirectory() as work:
    for ny in sizes:
        base = f"beam{ny}"
        info = subprocess.run([make_mesh, "cantilever", str(ny), os.path.join(work, base)], check=True,
                              capture_output=True, text=True).stdout.split()
        nodes, cells = int(info[1]), int(info[3])
        best = {b: (float("inf"), 0.0) for b in builds}
        for _ in range(args.repeat):
            for b in builds:
                wall, peak = peak_and_time(b, base, work)
                if wall < best[b][0]:
                    best[b] = (wall, peak)
        line = f"{nodes:>8} {cells:>8}"
        for b in builds:
            line += f" | {best[b][0]:>16.3f} {best[b][1]:>7.0f}"
        print(line + "  " + tip_uy(work, base, ny), flush=True)
