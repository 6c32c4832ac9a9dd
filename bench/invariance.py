#!/usr/bin/env python3
"""Solves random small models as drawn and again transformed in ways that leave the physics
as it was, and counts per program how often the energy changes. Not a test.

Each model is drawn from a seed. The kinds (--kinds, a comma list; `all` for the seven below):

  plates    (the default) a rectangle of a few dozen nodes (4 to 8 by 3 to 6, sides from 1 to
            20 units long), some with a rectangular hole (a second loop);
  plain, hole, notch, slit, crack, touching, joined
            4 to 7 by 3 to 5 squares, each at most 2.5 times longer than wide (slender cells
            make the element-free Galerkin programs refuse a model whatever its boundary):
            a plain rectangle; one with a rectangular hole; a notch of one or two squares'
            width cut from a side; a slit, a crack inside the body along a grid line whose
            inner nodes are doubled, one copy for the cells on each side; an edge crack, the
            same from the left side, its mouth doubled too; a hole of squares that touches
            the left side at one node through a triangle, written as two loops that share the
            node; two rectangles standing corner to corner, sharing that node, each with its
            own loop and held on its outer side.

Besides the random models, the models that --refined names (a comma list; by default
crack-lower-split-1-pressure, crack30-upper-split-2-pressure and centre-lower-split-2-pull, ''
for none) are solved too, as the kind "refined": cracks whose faces the suite's refiner split
unevenly, written by `quarn_make_mesh refined <name>` (tests/generators/RefinedMeshes.h: the
edge crack along y = 1 with its lower face split once, the crack at 30 degrees with its upper
face split twice, pressed on both faces, and the crack inside the plate, its lower face split
twice, pulled along the top).

Interior nodes are moved by up to --jitter (0.33 by default) of the spacing and boundary nodes
along their side (0 keeps the grid regular, where equal distances abound), except the nodes of
holes, notches and cracks; each square is cut by a random diagonal; a random elastic material
in plane stress or plane strain; one side held (a clamped prescribed line, clamped prescribed
nodes, or a roller line with one pin) and another loaded (a linearly varying traction line,
point loads, or, on the opposite side, a prescribed displacement line), never a side that a
notch, a crack or a touching hole cuts. Each model is then written again:

  renumber  the nodes and cells numbered in a random order (the nodes listed in that order),
            each cell starting from a random vertex, the loops listed in a random order,
            each from a random member;
  rotate    turned by 90 degrees, loads and prescribed values turned with it (a prescribed x
            becomes a prescribed y);
  rotate:D  turned by D degrees about the origin, loads and prescribed values turned with it.
            A prescribed x or y alone has no counterpart at an angle other than a multiple of
            90 degrees, so a model that has one is held in both directions there instead (the
            other direction at zero, a roller becoming a clamp), and its energy is compared
            with that held model's as drawn, which is solved as well (folder rotateD-held);
  mirror    mirrored in the y axis: cells and loops reversed so that they stay
            counter-clockwise, x components of loads and prescribed values negated;
  scale:S   every length times S: coordinates, prescribed displacements and point loads
            (a force per unit thickness) times S, tractions as they were; the energy is
            compared after dividing by S^2. Powers of two are exact:
            scale:1048576 is 2^20 and scale:9.5367431640625e-07 is 2^-20.
  reference the model as drawn, solved by the programs of another build folder (--reference):
            how many models a change of the code changes.

The energy is the block energy a program prints where it prints eight or more digits; where
it prints fewer (QuarnAppNSFEM, the element-free Galerkin programs), it is summed from the
binary result file of the first pass: the nodal energy densities times a third of the area of
the cells around each node (QuarnAppNSFEM) or the integration points' energy densities times
a third of their cell's area (QuarnAppEFGold, QuarnAppEFGNew). The adaptive programs are
stopped after their first pass by a refiner that fails (`false`).

A model changes under a transformation when the energies differ by more than --tolerance
relative (or a run fails that did not fail as drawn). The table gives per program and
transformation the models that change out of those compared, and the median and largest
relative change among the models that change; a model that failed as drawn is counted apart.
--by-kind adds the table for the models of each kind. --list prints every change (with the
model's kind) and every model that failed as drawn; --keep keeps the models
(model<k>/<transformation>/model.tem, .in and the programs' files).

Usage: bench/invariance.py [--models 60] [--seed 1] [--jitter 0.33] [--kinds plates]
                           [--refined NAME,...] [--programs P,...]
                           [--transforms renumber,rotate,rotate:30,mirror,scale:1e-3,...]
                           [--reference BUILD] [--tolerance 1e-7] [--jobs 2] [--list]
                           [--by-kind] [--keep DIR] [build folder]
       (default: build/release; run `make release` first)
"""
import argparse
import concurrent.futures
import math
import os
import random
import shutil
import statistics
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIX = benchrun.RESULT_SUFFIX
KINDS = ("plain", "hole", "notch", "slit", "crack", "touching", "joined")
parser = argparse.ArgumentParser()
parser.add_argument("--models", type=int, default=60)
parser.add_argument("--seed", type=int, default=1)
parser.add_argument("--jitter", type=float, default=0.33)
parser.add_argument("--kinds", default="plates")
parser.add_argument("--refined", default="crack-lower-split-1-pressure,crack30-upper-split-2-pressure,"
                    "centre-lower-split-2-pull")
parser.add_argument("--by-kind", action="store_true")
parser.add_argument("--programs", default=",".join(SUFFIX))
parser.add_argument("--transforms", default="renumber,rotate,mirror,scale:1e-3,scale:1e3")
parser.add_argument("--reference", metavar="BUILD")
parser.add_argument("--tolerance", type=float, default=1e-7)
parser.add_argument("--jobs", type=int, default=2)
parser.add_argument("--list", action="store_true")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
programs = benchrun.program_list(args.programs, "invariance.py")
kinds = [k for k in args.kinds.split(",") if k]
if kinds == ["all"]:
    kinds = list(KINDS)
for k in kinds:
    if k != "plates" and k not in KINDS:
        sys.exit(f"invariance.py: no kind {k}; the kinds are plates, {', '.join(KINDS)} and all")
transforms = [t for t in args.transforms.split(",") if t]
for t in transforms:
    if t not in ("renumber", "rotate", "mirror") and not t.startswith(("scale:", "rotate:")):
        sys.exit(f"invariance.py: no transformation {t}")
    try:
        if ":" in t:
            float(t.split(":", 1)[1])
    except ValueError:
        sys.exit(f"invariance.py: no number in the transformation {t}")
bins = {"": os.path.join(os.path.abspath(args.build), "bin")}
if args.reference:
    bins["reference"] = os.path.join(os.path.abspath(args.reference), "bin")
    transforms.append("reference")
for folder in bins.values():
    benchrun.require(*(os.path.join(folder, p) for p in programs))
refined = [n for n in args.refined.split(",") if n]
make_mesh = os.path.join(bins[""], "quarn_make_mesh")
if refined:
    benchrun.require(make_mesh)
failing_refiner = shutil.which("false") or sys.exit("no `false` to stand in for a failing refiner")


# --- models ------------------------------------------------------------------------------

def random_model(rng):
    """A jittered rectangle (with a hole now and then) and its conditions, as a dictionary:
    nodes {number: (x, y)}, loops [[node, ...]], cells [(a, b, c)], material, point loads
    [(node, fx, fy)], load lines [[(node, tx, ty)]], prescribed nodes [(node, type, values)]
    and prescribed lines [(type, [(node, values)])]."""
    nx, ny = rng.randint(4, 8), rng.randint(3, 6)
    width, height = 10 ** rng.uniform(0.0, 1.3), 10 ** rng.uniform(0.0, 1.0)
    dx, dy = width / (nx - 1), height / (ny - 1)
    hole = None
    if nx >= 5 and ny >= 5 and rng.random() < 0.4:
        i0, j0 = rng.randint(1, nx - 3), rng.randint(1, ny - 3)
        hole = (i0, j0, rng.randint(i0 + 1, nx - 2), rng.randint(j0 + 1, ny - 2))
    inside = [(i, j) for j in range(ny) for i in range(nx)
              if not (hole and hole[0] < i < hole[2] and hole[1] < j < hole[3])]
    number = {ij: k for k, ij in enumerate(inside, 1)}

    def in_hole(i, j):  # quadrilateral (i, j) lies in the hole
        return hole and hole[0] <= i < hole[2] and hole[1] <= j < hole[3]

    def on_hole(i, j):
        return hole and hole[0] <= i <= hole[2] and hole[1] <= j <= hole[3] and not (
            hole[0] < i < hole[2] and hole[1] < j < hole[3])

    jitter = rng.uniform(0.0, args.jitter)
    nodes = {}
    for (i, j), k in number.items():
        x, y = i * dx, j * dy
        inner_i, inner_j = 0 < i < nx - 1, 0 < j < ny - 1
        if not on_hole(i, j):
            if inner_i:
                x += rng.uniform(-jitter, jitter) * dx
            if inner_j:
                y += rng.uniform(-jitter, jitter) * dy
        nodes[k] = (x, y)
    cells = []
    for j in range(ny - 1):
        for i in range(nx - 1):
            if in_hole(i, j):
                continue
            a, b, c, d = number[i, j], number[i + 1, j], number[i + 1, j + 1], number[i, j + 1]
            cells += [(a, b, c), (a, c, d)] if rng.random() < 0.5 else [(a, b, d), (b, c, d)]
    sides = {"bottom": [number[i, 0] for i in range(nx)],
             "right": [number[nx - 1, j] for j in range(ny)],
             "top": [number[i, ny - 1] for i in reversed(range(nx))],
             "left": [number[0, j] for j in reversed(range(ny))]}
    outer = sides["bottom"][:-1] + sides["right"][:-1] + sides["top"][:-1] + sides["left"][:-1]
    loops = [outer]
    if hole:
        i0, j0, i1, j1 = hole
        inner = ([number[i0, j] for j in range(j0, j1)] + [number[i, j1] for i in range(i0, i1)] +
                 [number[i1, j] for j in range(j1, j0, -1)] + [number[i, j0] for i in range(i1, i0, -1)])
        loops.append(inner)  # clockwise: the body on its left

    model = {"nodes": nodes, "loops": loops, "cells": cells}
    add_conditions(model, rng, sides, width)
    return model


def add_conditions(model, rng, sides, width, allowed=None, held=None):
    """A random material, one side held and another loaded (see the top). `sides` maps bottom,
    right, top and left to their nodes in loop order; only the `allowed` ones (all by default)
    are held or loaded, and when `held` lists sides, those are held and one of the allowed
    ones loaded."""
    model.update({"type": rng.choice((1, 2)), "E": 10 ** rng.uniform(3.0, 6.0), "nu": rng.uniform(0.0, 0.45),
                  "point_loads": [], "load_lines": [], "pres_nodes": [], "pres_lines": []})
    names = list(sides)
    allowed = names if allowed is None else allowed
    chosen = list(held) if held else [rng.choice(allowed)]
    opposite = names[(names.index(chosen[-1]) + 2) % 4]
    others = [n for n in allowed if n not in chosen]
    if opposite in others and rng.random() < 0.7:
        loaded = opposite
    else:
        turns = [n for n in (names[(names.index(chosen[-1]) + t) % 4] for t in (1, 3)) if n in others]
        loaded = rng.choice(turns or others)
    for side in chosen:
        vertical = side in ("left", "right")
        run = sides[side]
        kind = rng.choice(("clamp line", "clamp nodes", "roller"))
        if kind == "clamp line":
            model["pres_lines"].append((3, [(k, (0.0, 0.0)) for k in run]))
        elif kind == "clamp nodes":
            model["pres_nodes"] += [(k, 3, (0.0, 0.0)) for k in run]
        else:
            model["pres_lines"].append((1 if vertical else 2, [(k, (0.0,)) for k in run]))
            model["pres_nodes"].append((run[len(run) // 2], 2 if vertical else 1, (0.0,)))
    scale = 10 ** rng.uniform(-1.0, 1.0)
    load = rng.choice(("traction", "points", "displacement"))
    run = sides[loaded]
    if load == "traction":
        t0 = (rng.uniform(-1, 1) * scale, rng.uniform(-1, 1) * scale)
        t1 = (rng.uniform(-1, 1) * scale, rng.uniform(-1, 1) * scale)
        last = len(run) - 1
        model["load_lines"].append([(k, t0[0] + (t1[0] - t0[0]) * i / last, t0[1] + (t1[1] - t0[1]) * i / last)
                                    for i, k in enumerate(run)])
    elif load == "points" or loaded != opposite:
        for k in rng.sample(run, rng.randint(1, 2)):
            model["point_loads"].append((k, rng.uniform(-1, 1) * scale * width, rng.uniform(-1, 1) * scale * width))
    else:
        kind = rng.choice((1, 2, 3))
        value = tuple(rng.uniform(-1, 1) * 1e-3 * width for _ in range(2 if kind == 3 else 1))
        model["pres_lines"].append((kind, [(k, value) for k in run]))


def trace_loops(cells):
    """The boundary loops of a set of counter-clockwise cells, the cells on their left: every
    cell edge that no cell runs the other way, chained; each node may start one such edge."""
    edges = {(c[i], c[(i + 1) % 3]) for c in cells for i in range(3)}
    following = {}
    for a, b in edges:
        if (b, a) not in edges:
            assert a not in following, "a node where the boundary passes twice"
            following[a] = b
    loops = []
    while following:
        start = min(following)
        loop = [start]
        while following[loop[-1]] != start:
            loop.append(following.pop(loop[-1]))
        following.pop(loop[-1])
        loops.append(loop)
    return loops


def kind_model(rng, kind):
    """A model of one kind (see the top), as random_model gives it."""
    X, Y = rng.randint(4, 7), rng.randint(3, 5)  # squares along x and y
    # Cells at most 2.5 times longer than wide: slender cells make the element-free Galerkin
    # programs refuse a model whatever its boundary (see the README).
    dx = 10 ** rng.uniform(-0.5, 0.8)
    dy = dx * 10 ** rng.uniform(-0.4, 0.4)
    width = X * dx
    jitter = rng.uniform(0.0, args.jitter)
    removed = set()   # squares (i, j) left out
    halves = {}       # square (i, j): the one of its two triangles, "lower" or "upper", kept
    crack = None      # (j, i0, i1): a crack along the line j from node i0 to node i1, doubled inside
    fixed = set()     # nodes (i, j) that stay where the grid puts them
    diagonal = {}     # square (i, j): True for the diagonal from (i, j) to (i + 1, j + 1)
    excluded = set()  # sides neither held nor loaded
    if kind == "hole":
        i0, j0 = rng.randint(1, X - 2), rng.randint(1, Y - 2)
        i1, j1 = rng.randint(i0 + 1, X - 1), rng.randint(j0 + 1, Y - 1)
        removed = {(i, j) for i in range(i0, i1) for j in range(j0, j1)}
    elif kind == "notch":
        side = rng.choice(("bottom", "right", "top", "left"))
        along, across = (X, Y) if side in ("bottom", "top") else (Y, X)
        a = rng.randint(1, along - 2)
        b = min(along - 1, a + rng.randint(1, 2))
        depth = rng.randint(1, across - 1)
        for u in range(a, b):
            for v in range(depth):
                removed.add({"bottom": (u, v), "top": (u, Y - 1 - v), "left": (v, u), "right": (X - 1 - v, u)}[side])
        excluded.add(side)
    elif kind in ("slit", "crack"):
        j = rng.randint(1, Y - 1)
        if kind == "slit":
            i0 = rng.randint(1, X - 2)
            crack = (j, i0, rng.randint(i0 + 1, X - 1))
        else:
            crack = (j, 0, rng.randint(1, X - 1))
            excluded.add("left")
    elif kind == "touching":
        j0 = rng.randint(1, Y - 2)
        i1 = rng.randint(2, X - 1)
        removed = {(i, j0) for i in range(1, i1)}
        # The square at x = 0 keeps the triangle that touches the hole at one node only.
        low = rng.random() < 0.5
        diagonal[0, j0] = low
        halves[0, j0] = "upper" if low else "lower"
        excluded.add("left")
    if kind == "joined":
        return joined_model(rng, X, Y, dx, dy, jitter)

    def key(i, j, above):  # the node at (i, j) of a square above or below the line j
        if crack and j == crack[0] and (crack[1] < i < crack[2] or (crack[1] == 0 and i == 0)) and above:
            return (i, j, "upper")
        return (i, j)

    on_hole = {(i + a, j + b) for i, j in removed | set(halves) for a in (0, 1) for b in (0, 1)}
    # Corner triangles of every square, the hole's squares included, for the loops below.
    cells_of = {}
    for j in range(Y):
        for i in range(X):
            a, b = key(i, j, True), key(i + 1, j, True)
            c, d = key(i + 1, j + 1, False), key(i, j + 1, False)
            if diagonal.setdefault((i, j), rng.random() < 0.5):
                cells_of[i, j] = {"lower": (a, b, c), "upper": (a, c, d)}
            else:
                cells_of[i, j] = {"lower": (a, b, d), "upper": (b, c, d)}
    kept = {(i, j): [half for half in cells_of[i, j] if (i, j) not in removed and halves.get((i, j), half) == half]
            for (i, j) in cells_of}
    keys = sorted({v for ij, halves_ij in kept.items() for half in halves_ij for v in cells_of[ij][half]})
    number = {k: n for n, k in enumerate(keys, 1)}
    nodes = {}
    for k in keys:
        i, j = k[0], k[1]
        x, y = i * dx, j * dy
        if (i, j) not in on_hole:
            if 0 < i < X and not (crack and j == crack[0] and crack[1] <= i <= crack[2]):
                x += rng.uniform(-jitter, jitter) * dx
            if 0 < j < Y and not (crack and j == crack[0] and crack[1] <= i <= crack[2]):
                y += rng.uniform(-jitter, jitter) * dy
        nodes[number[k]] = (x, y)
    for k in keys:  # the two faces of a crack stay together
        if len(k) == 3:
            nodes[number[k]] = nodes[number[k[:2]]]
    cells, void = [], []
    for ij, halves_ij in cells_of.items():
        for half, c in halves_ij.items():
            if half in kept[ij]:
                cells.append(tuple(number[v] for v in c))
            elif kind == "touching":  # the hole holds no node of its own
                void.append(tuple(number[v] for v in c))
    if kind == "touching":
        # The outer loop runs round the whole plate and the hole's loop round the hole, the
        # body on its left: two loops through the node they share.
        loops = trace_loops(cells + void) + [list(reversed(lp)) for lp in trace_loops(void)]
    else:
        loops = trace_loops(cells)
    # The sides' nodes in loop order; a side that a notch or a crack cuts is never used.
    sides = {"bottom": [number.get(key(i, 0, True)) for i in range(X + 1)],
             "right": [number.get(key(X, j, False)) for j in range(Y + 1)],
             "top": [number.get(key(i, Y, False)) for i in reversed(range(X + 1))],
             "left": [number.get(key(0, j, j < Y)) for j in reversed(range(Y + 1))]}
    model = {"nodes": nodes, "loops": loops, "cells": cells}
    add_conditions(model, rng, sides, width, [s for s in sides if s not in excluded])
    return model


def read_model(base):
    """The model of base.tem and base.in (one material, every prescription of the forms the
    generators write), as random_model gives it."""
    with open(base + ".tem") as f:
        tem = f.read().split()
    at = 0

    def take(count=1):
        nonlocal at
        at += count
        return tem[at - count:at]

    n, loops, cells = (int(v) for v in take(3))
    model = {"nodes": {}, "loops": [], "cells": []}
    for _ in range(n):
        k, x, y = take(3)
        model["nodes"][int(k)] = (float(x), float(y))
    for _ in range(loops):
        count = int(take(2)[1])
        model["loops"].append([int(take(2)[1]) for _ in range(count)])
    for _ in range(cells):
        model["cells"].append(tuple(int(v) for v in take(4)[1:]))
    with open(base + ".in") as f:
        rows = [line.split() for line in f if line.strip()]
    line = iter(rows)
    model["type"] = int(next(line)[0])
    if int(next(line)[0]) != 1:
        sys.exit(f"invariance.py: {base}.in: one material expected")
    material = next(line)
    model["E"], model["nu"] = float(material[2]), float(material[3])
    model["point_loads"] = [(int(r[0]), float(r[3]), float(r[4])) for r in (next(line) for _ in range(int(next(line)[0])))]
    model["load_lines"] = []
    for _ in range(int(next(line)[0])):
        count = int(next(line)[1])
        model["load_lines"].append([(int(r[0]), float(r[1]), float(r[2])) for r in (next(line) for _ in range(count))])
    model["pres_nodes"] = []
    for _ in range(int(next(line)[0])):
        r = next(line)
        model["pres_nodes"].append((int(r[0]), int(r[3]), tuple(float(v) for v in r[4:])))
    model["pres_lines"] = []
    for _ in range(int(next(line)[0])):
        head = next(line)
        kind = int(head[4])
        model["pres_lines"].append((kind, [(int(r[0]), tuple(float(v) for v in r[1:]))
                                           for r in (next(line) for _ in range(int(head[1])))]))
    return model


def refined_model(name, work):
    """The model `quarn_make_mesh refined <name>` writes."""
    folder = os.path.join(work, "refined-" + name)
    os.makedirs(folder, exist_ok=True)
    text, status, _, _ = benchrun.run([make_mesh, "refined", name, "model"], folder, True)
    if status != 0:
        sys.exit(f"invariance.py: quarn_make_mesh refined {name}: {text.strip()}")
    return read_model(os.path.join(folder, "model"))


def joined_model(rng, X, Y, dx, dy, jitter):
    """Two jittered rectangles, the second standing on the top right corner of the first and
    sharing that node, each with its own loop; each held on its outer side."""
    X2, Y2 = rng.randint(2, 4), rng.randint(2, 4)
    keys = [("a", i, j) for j in range(Y + 1) for i in range(X + 1)]
    keys += [("b", i, j) for j in range(Y2 + 1) for i in range(X2 + 1) if (i, j) != (0, 0)]
    number = {k: n for n, k in enumerate(keys, 1)}
    number["b", 0, 0] = number["a", X, Y]
    size = {"a": (X, Y, 0.0, 0.0), "b": (X2, Y2, X * dx, Y * dy)}
    nodes = {}
    for body, i, j in keys:
        nx_, ny_, x0, y0 = size[body]
        x, y = x0 + i * dx, y0 + j * dy
        if 0 < i < nx_ and 0 < j < ny_:
            x += rng.uniform(-jitter, jitter) * dx
            y += rng.uniform(-jitter, jitter) * dy
        nodes[number[body, i, j]] = (x, y)
    cells, loops = [], []
    for body in ("a", "b"):
        nx_, ny_ = size[body][:2]
        own = []
        for j in range(ny_):
            for i in range(nx_):
                a, b = number[body, i, j], number[body, i + 1, j]
                c, d = number[body, i + 1, j + 1], number[body, i, j + 1]
                own += [(a, b, c), (a, c, d)] if rng.random() < 0.5 else [(a, b, d), (b, c, d)]
        cells += own
        loops += trace_loops(own)
    sides = {"bottom": [number["a", i, 0] for i in range(X + 1)],
             "right": [number["b", X2, j] for j in range(Y2 + 1)],
             "top": [number["b", i, Y2] for i in reversed(range(X2 + 1))],
             "left": [number["a", 0, j] for j in reversed(range(Y + 1))]}
    model = {"nodes": nodes, "loops": loops, "cells": cells}
    add_conditions(model, rng, sides, X * dx, ["bottom", "top"], held=["left", "right"])
    return model


def turn(vector, how, s=1.0):
    """A vector's components after the transformation (s: the scale, or for "angle" the
    angle in degrees)."""
    x, y = vector
    if how == "rotate":
        return (-y, x)
    if how == "mirror":
        return (-x, y)
    if how == "angle":
        c, n = math.cos(math.radians(s)), math.sin(math.radians(s))
        return (c * x - n * y, n * x + c * y)
    return (x * s, y * s)


def turn_prescribed(kind, values, how, s):
    """A prescribed type and its values after the transformation."""
    if kind == 3:
        return 3, turn(values, how, s)
    if how == "angle":
        raise ValueError("a prescribed x or y alone cannot be turned by that angle (held_both_ways)")
    vector = (values[0], 0.0) if kind == 1 else (0.0, values[0])
    x, y = turn(vector, how, s)
    if how == "rotate":
        kind = 3 - kind
    return kind, ((x,) if kind == 1 else (y,))


def quarter_turns(how):
    """The number of quarter turns of "rotate:D" when D is a multiple of 90 degrees, else None."""
    degrees = float(how.split(":")[1])
    return int(degrees // 90) % 4 if degrees % 90 == 0 else None


def held_both_ways(model, how):
    """For "rotate:D" at an angle that is no multiple of 90 degrees, the model with each
    prescribed x or y alone made a prescription of both, the other direction at zero; None
    when nothing needs it."""
    if not how.startswith("rotate:") or quarter_turns(how) is not None:
        return None

    def both(kind, values):
        return values if kind == 3 else (values[0], 0.0) if kind == 1 else (0.0, values[0])

    if all(t == 3 for _, t, _ in model["pres_nodes"]) and all(t == 3 for t, _ in model["pres_lines"]):
        return None
    m = {key: value for key, value in model.items()}
    m["pres_nodes"] = [(k, 3, both(t, v)) for k, t, v in model["pres_nodes"]]
    m["pres_lines"] = [(3, [(k, both(t, v)) for k, v in rows]) for t, rows in model["pres_lines"]]
    return m


def transform(model, how, rng):
    """The model renumbered, rotated ("rotate", "rotate:D"), mirrored or scaled ("scale:S")."""
    if how.startswith("rotate:"):
        quarters = quarter_turns(how)
        if quarters is not None:
            for _ in range(quarters):
                model = transform(model, "rotate", rng)
            return model
    # s: the scale of "scale:S", or the angle of "rotate:D" (kind "angle").
    kind, s = how.split(":")[0], float(how.split(":")[1]) if ":" in how else 1.0
    if how.startswith("rotate:"):
        kind = "angle"
    m = {key: value for key, value in model.items()}
    if kind == "renumber":
        old = list(model["nodes"])
        new = list(range(1, len(old) + 1))
        rng.shuffle(new)
        to = dict(zip(old, new))
        m["nodes"] = {to[k]: model["nodes"][k] for k in rng.sample(old, len(old))}
        cells = []
        for c in rng.sample(model["cells"], len(model["cells"])):
            r = rng.randrange(3)
            cells.append(tuple(to[v] for v in c[r:] + c[:r]))
        m["cells"] = cells
        loops = [[to[k] for k in loop] for loop in model["loops"]]
        m["loops"] = []
        for loop in rng.sample(loops, len(loops)):
            start = rng.randrange(len(loop))
            m["loops"].append(loop[start:] + loop[:start])
        m["point_loads"] = [(to[k], fx, fy) for k, fx, fy in model["point_loads"]]
        m["load_lines"] = [[(to[k], tx, ty) for k, tx, ty in line] for line in model["load_lines"]]
        m["pres_nodes"] = [(to[k], t, v) for k, t, v in model["pres_nodes"]]
        m["pres_lines"] = [(t, [(to[k], v) for k, v in rows]) for t, rows in model["pres_lines"]]
        return m
    m["nodes"] = {k: turn(xy, kind, s) for k, xy in model["nodes"].items()}
    flip = kind == "mirror"
    m["cells"] = [(a, c, b) if flip else (a, b, c) for a, b, c in model["cells"]]
    m["loops"] = [list(reversed(loop)) if flip else list(loop) for loop in model["loops"]]

    def along(rows):  # a line runs along its loop, reversed in a mirror
        return list(reversed(rows)) if flip else list(rows)

    # Forces per unit thickness grow with the lengths, tractions do not; both turn.
    force_scale = s if kind in ("scale", "angle") else 1.0
    traction_scale = s if kind == "angle" else 1.0
    m["point_loads"] = [(k, *turn((fx, fy), kind, force_scale)) for k, fx, fy in model["point_loads"]]
    m["load_lines"] = [along([(k, *turn((tx, ty), kind, traction_scale)) for k, tx, ty in line])
                       for line in model["load_lines"]]
    m["pres_nodes"] = [(k, *turn_prescribed(t, v, kind, s)) for k, t, v in model["pres_nodes"]]
    lines = []
    for t, rows in model["pres_lines"]:
        turned = [(k, turn_prescribed(t, v, kind, s)) for k, v in rows]
        lines.append((turned[0][1][0], along([(k, tv[1]) for k, tv in turned])))
    m["pres_lines"] = lines
    return m


def write_model(model, base):
    """base.tem and base.in in the solvers' formats (numbers as Python's shortest exact text)."""
    nodes, loops, cells = model["nodes"], model["loops"], model["cells"]
    text = [f"{len(nodes)}\n{len(loops)}\n{len(cells)}\n"]
    text += [f"{k} {x!r} {y!r}\n" for k, (x, y) in nodes.items()]
    for i, loop in enumerate(loops, 1):
        text.append(f"{i} {len(loop)}\n" + "".join(f"{p} {k}\n" for p, k in enumerate(loop, 1)))
    text += [f"{i} {a} {b} {c}\n" for i, (a, b, c) in enumerate(cells, 1)]
    text.append("1\n")
    with open(base + ".tem", "w") as f:
        f.write("".join(text))

    def values(v):
        return " ".join(repr(float(x)) for x in v)

    text = [f"{model['type']} 0\n1\nMaterial Elastic {model['E']!r} {model['nu']!r} 1.0\n"]
    text.append(f"{len(model['point_loads'])}\n")
    text += [f"{k} 0.0 0.0 {fx!r} {fy!r}\n" for k, fx, fy in model["point_loads"]]
    text.append(f"{len(model['load_lines'])}\n")
    for i, line in enumerate(model["load_lines"], 1):
        text.append(f"{i} {len(line)} 0.0 0.0\n" + "".join(f"{k} {tx!r} {ty!r}\n" for k, tx, ty in line))
    text.append(f"{len(model['pres_nodes'])}\n")
    text += [f"{k} 0.0 0.0 {t} {values(v)}\n" for k, t, v in model["pres_nodes"]]
    text.append(f"{len(model['pres_lines'])}\n")
    for i, (t, rows) in enumerate(model["pres_lines"], 1):
        text.append(f"{i} {len(rows)} 0.0 0.0 {t}\n" + "".join(f"{k} {values(v)}\n" for k, v in rows))
    text.append("0\n")
    with open(base + ".in", "w") as f:
        f.write("".join(text))


# --- energies ----------------------------------------------------------------------------

def solve(folder, program, bin_dir, base):
    """The program's energy on base.in in `folder`, or None when the run fails."""
    return benchrun.first_pass_energy(bin_dir, program, folder, base, failing_refiner)[0]


def run_model(index, work):
    """Draws model `index`, writes it and its transforms into folders of their own and returns
    {(program, transformation): (energy as drawn, energy transformed)}."""
    rng = random.Random(args.seed * 1000003 + index)
    if index >= args.models:
        kind = "refined"
        model = refined_model(refined[index - args.models], work)
    else:
        kind = kinds[0] if len(kinds) == 1 else rng.choice(kinds)
        model = random_model(rng) if kind == "plates" else kind_model(rng, kind)
    model["kind"] = kind
    variants = {"": model}
    for how in transforms:
        if how != "reference":
            held = held_both_ways(model, how)
            if held is not None:
                variants[how + " held"] = held
            variants[how] = transform(held or model, how, rng)
    energies = {}
    for how, m in variants.items():
        folder = os.path.join(work, f"model{index:03d}", how.replace(":", "").replace(" ", "-") or "drawn")
        os.makedirs(folder, exist_ok=True)
        write_model(m, os.path.join(folder, "model"))
        for program in programs:
            energies[program, how] = solve(folder, program, bins[""], "model")
    if "reference" in transforms:
        for program in programs:
            energies[program, "reference"] = solve(os.path.join(work, f"model{index:03d}", "drawn"), program,
                                                   bins["reference"], "model")
    found = {"index": index, "kind": kind}
    for program in programs:
        for how in transforms:
            factor = float(how.split(":")[1]) ** 2 if how.startswith("scale:") else 1.0
            later = energies[program, how]
            before = energies.get((program, how + " held"), energies[program, ""])
            found[program, how] = (before, None if later is None else later / factor)
    return found


def report(results, kind=None):
    width = max(len(t) for t in transforms)
    if kind:
        print(f"\n{len(results)} models of the kind {kind}")
    else:
        print(f"{args.models} models (seed {args.seed}) and {len(refined)} refined, a change is more than "
              f"{args.tolerance:g} relative")
    print(f"{'program':<15} {'transformation':<{width}}  changed  median change  largest change  failed as drawn")
    for program in programs:
        for how in transforms:
            changes, failed, compared = [], 0, 0
            for found in results:
                index = found["index"]
                before, after = found[program, how]
                if before is None:
                    failed += 1
                    if args.list and how == transforms[0]:
                        print(f"  {program} model {index} failed as drawn")
                    continue
                compared += 1
                change = math.inf if after is None else abs(after - before) / max(abs(before), 1e-300)
                if change > args.tolerance:
                    changes.append(change)
                    if args.list:
                        print(f"  {program} {how} model {index} ({found['kind']}): {before!r} -> {after!r}")
            median = f"{statistics.median(changes):.3g}" if changes else "-"
            largest = f"{max(changes):.3g}" if changes else "-"
            print(f"{program:<15} {how:<{width}}  {len(changes):3d}/{compared:<3d}  {median:>13}  {largest:>14}"
                  f"  {failed:15d}")


def main(work):
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda i: run_model(i, work), range(args.models + len(refined))))
    report(results)
    if args.by_kind:
        for kind in kinds + (["refined"] if refined else []):
            report([found for found in results if found["kind"] == kind], kind)


benchrun.in_work_folder(args.keep, main)
