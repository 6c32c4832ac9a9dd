#!/usr/bin/env python3
"""Times the stand-in mesh refiner `refine` on structured rectangles (4:1, squares split
into two triangles with alternating diagonals, one loop) of about 10,000 and 100,000 nodes,
with 10 % of the nodes listed at the factor 0.5: either the 10 % nearest the short side
x = 0 (a clustered list, as an estimate near a clamped end gives) or every tenth node (a
list spread over the whole mesh).

Usage: bench/refine.py [--runs 3] [--keep DIR] [build folder]
       (default: build/release; build the target refine there first)

The block mesh (".msh") and the refinement list (".adp") are written here in their binary
and text layouts. For each mesh and list it prints the nodes and cells before and after, the
best wall time of --runs runs of the whole process and its peak resident memory. Not a test.
"""
import argparse
import os
import shutil
import struct
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
refine = os.path.join(os.path.abspath(args.build), "bin", "refine")
benchrun.require(refine)

# (nx, ny) squares of a 4 x 1 rectangle: 10,000 and 99,856 nodes.
SIZES = [(199, 49), (631, 157)]


def grid(nx, ny):
    """Nodes, the counter-clockwise loop and counter-clockwise cells (0-based)."""
    h = 4.0 / nx
    nodes = [(i * h, j * (1.0 / ny)) for j in range(ny + 1) for i in range(nx + 1)]
    at = lambda i, j: i + (nx + 1) * j
    loop = [at(i, 0) for i in range(nx)] + [at(nx, j) for j in range(ny)] + \
           [at(i, ny) for i in range(nx, 0, -1)] + [at(0, j) for j in range(ny, 0, -1)]
    cells = []
    for j in range(ny):
        for i in range(nx):
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            cells += [(a, b, c), (a, c, d)] if (i + j) % 2 == 0 else [(a, b, d), (b, c, d)]
    return nodes, loop, cells, h


def write_msh(path, nodes, loop, cells, spacing):
    out = bytearray(struct.pack("<3i", len(nodes), 1, len(cells)))
    for k, (x, y) in enumerate(nodes):
        out += struct.pack("<i3d", k + 1, x, y, spacing)
    out += struct.pack("<2i", 1, len(loop))
    for p, n in enumerate(loop):
        out += struct.pack("<2i", p + 1, n + 1)
    for k, (a, b, c) in enumerate(cells):
        out += struct.pack("<4i", k + 1, a + 1, b + 1, c + 1)
    with open(path, "wb") as f:
        f.write(out)


def write_adp(path, listed):
    with open(path, "w") as f:
        f.write("%6d\n" % len(listed))
        for n in listed:
            f.write("%6d%15.5E\n" % (n + 1, 0.5))
        f.write("Global Energy in Block: %15.5E\nGlobal Error in Block: %15.5E\nError Ratio in Block: %15.5E\n"
                % (1.0, 0.1, 0.1))


def run(work):
    """Best wall seconds and peak resident MiB of the runs."""
    best, peak = float("inf"), 0.0
    for _ in range(args.runs):
        shutil.copyfile(os.path.join(work, "input.msh"), os.path.join(work, "Block1.msh"))
        argv = [refine, "Block1.msh", "Block1.adp", "mesh_1.tem", "Block1.msh"]
        _, status, seconds, used = benchrun.run(argv, work)
        if status != 0:
            sys.exit(f"refine failed with status {status}")
        best = min(best, seconds)
        peak = max(peak, used)
    with open(os.path.join(work, "Block1.msh"), "rb") as f:
        n, _, c = struct.unpack("<3i", f.read(12))
    return best, peak, n, c


def bench(work):
    print(f"{'nodes':>8} {'cells':>8} {'list':>9} {'new nodes':>9} {'new cells':>9} {'wall':>8} {'MiB':>6}")
    for nx, ny in SIZES:
        nodes, loop, cells, h = grid(nx, ny)
        write_msh(os.path.join(work, "input.msh"), nodes, loop, cells, h)
        count = len(nodes) // 10
        lists = {
            "clustered": sorted(sorted(range(len(nodes)), key=lambda k: (nodes[k][0], k))[:count]),
            "spread": list(range(0, len(nodes), 10))[:count],
        }
        for name, listed in lists.items():
            write_adp(os.path.join(work, "Block1.adp"), listed)
            seconds, peak, n, c = run(work)
            print(f"{len(nodes):>8} {len(cells):>8} {name:>9} {n:>9} {c:>9} {seconds:>7.3f}s {peak:>6.0f}",
                  flush=True)


benchrun.in_work_folder(args.keep, bench)
