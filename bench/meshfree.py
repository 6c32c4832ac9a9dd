#!/usr/bin/env python3
"""Times the meshfree block (quarn_meshfree_driver) on structured cantilever meshes
(quarn_make_mesh cantilever <ny>).

Usage: bench/meshfree.py [--repeat N] [--sizes 24,49,99] [--codes 2,6] [build folder]
       (default: build/release; build quarn_meshfree_driver and quarn_make_mesh there first)

Each size and method code runs N times (default 1) with the candidate-list search, and the
run with the best preparation time is printed: the shape-function cache, the profile and
stiffness from it, the solve, the assembly time per node (cache + profile + stiffness),
the peak resident memory of the process and the tip deflection of the approximation at
(48, 6) (exact -8.9000E-03; the generated end shear carries 1000 less the trapezoid error
of its nodal values). Not a test.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=1)
parser.add_argument("--sizes", default="24,49,99")
parser.add_argument("--codes", default="2,6")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
build = os.path.abspath(args.build)
sizes = [int(s) for s in args.sizes.split(",")]
codes = [int(c) for c in args.codes.split(",")]
driver = os.path.join(build, "bin", "quarn_meshfree_driver")
make_mesh = os.path.join(build, "bin", "quarn_make_mesh")
benchrun.require(driver, make_mesh)


def run(base, code, work):
    """The driver's figures of one run and its peak resident MiB."""
    text, status, _, peak = benchrun.run([driver, base + ".in", str(code), "0", "--at", "48", "6"], work)
    if status != 0:
        sys.exit(f"{driver} {base}.in {code} failed with status {status}")
    return benchrun.figures(text), peak

print(f"{'nodes':>8} {'code':>4} {'cache s':>8} {'prof+stiff s':>12} {'solve s':>8} {'us/node':>8} "
      f"{'MiB':>7} {'support':>7}  tip uy")
with tempfile.TemporaryDirectory() as work:
    for ny in sizes:
        base = f"beam{ny}"
        subprocess.run([make_mesh, "cantilever", str(ny), os.path.join(work, base)], check=True,
                       capture_output=True)
        for code in codes:
            best = None
            for _ in range(args.repeat):
                figures, peak = run(base, code, work)
                if best is None or float(figures["prepare"]) < float(best[0]["prepare"]):
                    best = (figures, peak)
            f, peak = best
            nodes = int(f["nodes"])
            cache = float(f["cache"])
            assembly = float(f["profile_time"]) + float(f["stiffness"])
            per_node = 1e6 * (cache + assembly) / nodes
            print(f"{nodes:>8} {code:>4} {cache:>8.3f} {assembly:>12.3f} {float(f['solve']):>8.3f} "
                  f"{per_node:>8.1f} {peak:>7.0f} {float(f['mean_support']):>7.1f}  {f.get('uy', '?')}",
                  flush=True)
