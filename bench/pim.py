#!/usr/bin/env python3
"""Times the point-interpolation programs QuarnAppESPIM, QuarnAppNSPIM and QuarnAppESRPIM
against QuarnAppFEM on the same cantilever meshes (quarn_make_mesh cantilever <ny> <base>
--nodal-forces --jitter J: 4 ny x ny squares, interior nodes moved by up to J of the
spacing, the end shear as exactly integrated nodal forces, so the tip error is the
method's own).

Usage: bench/pim.py [--repeat N] [--sizes 50,100] [--jitter 0.3] [build folder]
       (default: build/release; run `make release` first)

For each size and program it prints the best wall time of N runs (default 3), the peak
resident memory of that run, the tip deflection at (48, 6), read from the binary result
file, with its departure from the exact -8.9000E-03 (negative: too stiff), and the size of
the smoothed-derivative cache the run leaves in its folder (Block1.dm + .dfx + .dfy; none
for QuarnAppFEM). Not a test.
"""
import argparse
import os
import subprocess
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--sizes", default="50,100")
parser.add_argument("--jitter", default="0.3")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
build = os.path.abspath(args.build)
sizes = [int(s) for s in args.sizes.split(",")]
make_mesh = os.path.join(build, "bin", "quarn_make_mesh")
programs = [("QuarnAppFEM", "FEM.out"), ("QuarnAppESPIM", "ESPIM.out"), ("QuarnAppNSPIM", "NSPIM.out"),
            ("QuarnAppESRPIM", "ESRPIM.out")]
benchrun.require(make_mesh, *(os.path.join(build, "bin", p) for p, _ in programs))
EXACT_TIP = -0.0089
CACHE = ("Block1.dm", "Block1.dfx", "Block1.dfy")


def clear_cache(work):
    for name in CACHE:
        path = os.path.join(work, name)
        if os.path.exists(path):
            os.remove(path)


def cache_bytes(work):
    return sum(os.path.getsize(os.path.join(work, name)) for name in CACHE if os.path.exists(os.path.join(work, name)))


def bench(work):
    print(f"{'nodes':>8} {'cells':>8} {'program':<15} {'wall s':>8} {'MiB':>7} {'tip uy':>12} {'vs exact %':>10} "
          f"{'cache MiB':>9}")
    for ny in sizes:
        base = f"beam{ny}"
        info = subprocess.run([make_mesh, "cantilever", str(ny), base, "--jitter", args.jitter, "--nodal-forces"],
                              cwd=work, check=True, capture_output=True, text=True).stdout.split()
        nodes, cells = int(info[1]), int(info[3])
        tip = 4 * ny + (4 * ny + 1) * (ny // 2)
        for program, suffix in programs:
            argv = [os.path.join(build, "bin", program), base + ".in"]
            best = (float("inf"), 0.0)
            for _ in range(args.repeat):
                # Each run writes its own cache; one left by another program must not count.
                clear_cache(work)
                text, status, wall, peak = benchrun.run(argv, work)
                if status != 0:
                    sys.exit(f"{program} {base}.in failed with status {status}:\n{text[-2000:]}")
                best = min(best, (wall, peak))
            uy = benchrun.tip_uy(os.path.join(work, base + suffix), tip)
            cache = cache_bytes(work) / (1024.0 * 1024.0)
            print(f"{nodes:>8} {cells:>8} {program:<15} {best[0]:>8.3f} {best[1]:>7.0f} {uy:>12.5e} "
                  f"{100.0 * (uy / EXACT_TIP - 1.0):>10.3f} {cache:>9.1f}", flush=True)


benchrun.in_work_folder(None, bench)
