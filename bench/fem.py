#!/usr/bin/env python3
"""Times QuarnAppFEM on structured cantilever meshes of about 1,000, 10,000 and 40,000 nodes.

Usage: bench/fem.py [build folder]   (default build/release; run `make release` first)
Prints the node count, wall time and peak resident memory of each run. Not a test.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build", "release"))
fem = os.path.join(build, "bin", "QuarnAppFEM")
make_mesh = os.path.join(build, "bin", "quarn_make_mesh")

print(f"{'nodes':>8} {'cells':>8} {'wall s':>8} {'peak MiB':>9}  tip uy (exact -8.9000E-03)")
with tempfile.TemporaryDirectory() as work:
    for ny in (16, 50, 100):  # (4 ny + 1)(ny + 1) nodes
        base = os.path.join(work, f"beam{ny}")
        info = subprocess.run([make_mesh, "cantilever", str(ny), base], check=True,
                              capture_output=True, text=True).stdout.split()
        nodes, cells = int(info[1]), int(info[3])
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        start = time.perf_counter()
        run = subprocess.run([fem, base + ".in"], cwd=work, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True)
        wall = time.perf_counter() - start
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        if run.returncode != 0:
            sys.exit(run.stdout + run.stderr)
        # ru_maxrss of the children is the largest so far; the runs grow, so it is this one's.
        tip = 4 * ny + (4 * ny + 1) * (ny // 2) + 1
        with open(base + ".msg") as msg:
            lines = [l.split() for l in msg]
        disp = [l for l in lines if len(l) == 4 and l[0] == str(tip)]
        uy = disp[1][2] if len(disp) > 1 else "?"
        print(f"{nodes:>8} {cells:>8} {wall:>8.2f} {max(peak, before) / 1024:>9.1f}  {uy}")
