#!/usr/bin/env python3
"""Measures two limits of the element-free Galerkin programs that README states, with the
programs themselves on meshes and analysis files this script writes. The adaptive
programs are stopped after their first pass by a refiner that fails (`false`). Not a test.

Sections (--only, comma separated; slender and kink by default):
  slender  the constant-strain patch of 8 x 4 cells (length 20, E 2e5, nu 0.3, plane stress;
           exx 1e-3, eyy -4e-4, gxy 6e-4): exact tractions on three sides, the exact
           displacements along the fourth (a prescribed line), cells cut by alternating
           diagonals. Swept over the cells' aspect (--aspects; the mean ratio of a cell's
           length to its height), the turn of the whole patch (--angles, degrees), the rows
           even or graded (--gradings: each row that many times as high as the one below it,
           the patch as high as with even rows) and the interior nodes as drawn or moved by up
           to --jitter of the local spacing each way (--seeds jittered meshes a setting). Per
           program the largest nodal error over the largest displacement, against the exact
           field, and the range of that error over the sweep and over each aspect.
  kink     a prescribed line whose values have a kink: the square [0, 1]^2 of n x n squares
           (--sizes; E 1000, nu 0.3, plane stress), clamped along x = 1, its edge x = 0 a
           prescribed line in x through three rows, ux = 0 at the top, 1e-3 at the middle and
           0 at the bottom; no load; and the same edge held smoothly, ux = 1e-3 sin(pi y) at
           every node. Every program's energy (printed, or summed from the result file where
           the program prints fewer than eight digits) over that of QuarnAppFEM on the same
           mesh.
  hole     the constant-strain field of `slender` on the square [0, 8]^2 of n x n squares
           (--sizes) with a rectangular hole of squares, one square wide and two high or two
           wide and two high at n = 8, the same hole at the finer sizes: the exact tractions on
           every side, the hole's included, the exact displacements along x = 0. Per program
           the largest nodal error over the largest displacement, and the same square without
           the hole.
  graded   the uniform stress sxx = 1, syy = 0.5, sxy = 0.25 (E 1000, nu 0.3, plane stress)
           on the square [0, 2]^2 of 16 x 16 squares whose cells round the centre the suite's
           refiner split k times (--depths; `quarn_make_mesh refined spot-patch-<k>`, the
           smallest cells some 4^-k of the others), held at the exact displacements along
           x = 0 and loaded by the exact tractions on the other sides. Per program the largest
           nodal error over the largest displacement.
  fans     the same stress on the 16 x 16 squares whose top and right sides have every segment
           cut into k pieces (--pieces) and the cells beside them into fans k times as slender
           (`quarn_make_mesh refined fan-patch-<k>`). Per program the largest nodal error over
           the largest displacement.

Usage: bench/limits.py [--only SECTIONS] [--programs P,...] [--aspects 1,2,4,7,10]
                       [--angles 0,37,73,90] [--gradings 1,1.8] [--jitter 0.2] [--seeds 3]
                       [--sizes 8,16,32,64] [--depths 0,2,4,5,6,7,8] [--pieces 1,2,4,8,16,40,100]
                       [--keep DIR] [build folder]
       (default: build/release; run `make release` first)
"""
import argparse
import math
import os
import random
import shutil
import statistics
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIX = benchrun.RESULT_SUFFIX
ADAPTIVE = ("QuarnAppESFEM", "QuarnAppEFGold", "QuarnAppEFGNew")
parser = argparse.ArgumentParser()
parser.add_argument("--only", default="slender,kink")
parser.add_argument("--programs", default="")
parser.add_argument("--aspects", default="1,2,4,7,10")
parser.add_argument("--angles", default="0,37,73,90")
parser.add_argument("--gradings", default="1,1.8")
parser.add_argument("--jitter", type=float, default=0.2)
parser.add_argument("--seeds", type=int, default=3)
parser.add_argument("--sizes", default="8,16,32,64")
parser.add_argument("--depths", default="0,2,4,5,6,7,8")
parser.add_argument("--pieces", default="1,2,4,8,16,40,100")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
sections = [s for s in args.only.split(",") if s]
for s in sections:
    if s not in ("slender", "kink", "hole", "graded", "fans"):
        sys.exit(f"limits.py: no section {s}; the sections are slender, kink, hole, graded and fans")
benchrun.require(*(os.path.join(bin_dir, p) for p in SUFFIX))
failing_refiner = shutil.which("false") or sys.exit("no `false` to stand in for a failing refiner")


def numbers(text):
    return [float(v) for v in text.split(",") if v]


# --- files -------------------------------------------------------------------------------

def grid(nx, ny, xs, ys):
    """Nodes (row by row from the bottom, node (i, j) at index i + (nx + 1) j, at (xs[i],
    ys[j])), the cells of each rectangle cut by alternating diagonals, counter-clockwise, and
    the one counter-clockwise loop from (0, 0)."""
    index = lambda i, j: i + (nx + 1) * j
    nodes = [[xs[i], ys[j]] for j in range(ny + 1) for i in range(nx + 1)]
    cells = []
    for j in range(ny):
        for i in range(nx):
            a, b, c, d = index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)
            cells += [(a, b, c), (a, c, d)] if (i + j) % 2 == 0 else [(a, b, d), (b, c, d)]
    loop = ([index(i, 0) for i in range(nx)] + [index(nx, j) for j in range(ny)]
            + [index(i, ny) for i in range(nx, 0, -1)] + [index(0, j) for j in range(ny, 0, -1)])
    return nodes, cells, loop


def area(nodes, cell):
    (ax, ay), (bx, by), (cx, cy) = (nodes[k] for k in cell)
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)


def write_files(work, base, nodes, cells, loops, material, load_lines, fixed_lines):
    """base.tem and base.in: the boundary loops as lists of nodes, load lines as lists of
    (node, tx, ty), prescribed lines as (type, [(node, values)]), every node 0-based."""
    with open(os.path.join(work, base + ".tem"), "w") as f:
        f.write(f"{len(nodes)} {len(loops)} {len(cells)}\n")
        for k, (x, y) in enumerate(nodes):
            f.write(f"{k + 1} {x!r} {y!r}\n")
        for number, loop in enumerate(loops, 1):
            f.write(f"{number} {len(loop)}\n")
            for k, n in enumerate(loop):
                f.write(f"{k + 1} {n + 1}\n")
        for k, (a, b, c) in enumerate(cells):
            f.write(f"{k + 1} {a + 1} {b + 1} {c + 1}\n")
        f.write("1\n")
    with open(os.path.join(work, base + ".in"), "w") as f:
        f.write(f"1 0\n1\n{material}\n0\n{len(load_lines)}\n")
        for k, rows in enumerate(load_lines):
            f.write(f"{k + 1} {len(rows)} 0.0 0.0\n")
            for n, tx, ty in rows:
                f.write(f"{n + 1} {tx!r} {ty!r}\n")
        f.write(f"0\n{len(fixed_lines)}\n")
        for k, (kind, rows) in enumerate(fixed_lines):
            f.write(f"{k + 1} {len(rows)} 0.0 0.0 {kind}\n")
            for n, values in rows:
                f.write(f"{n + 1} " + " ".join(repr(v) for v in values) + "\n")
        f.write("0\n")


def solve(program, work, base):
    """Runs the program on base.in in `work`: its nodal (ux, uy) from the first step of the
    result file and its energy, or (None, None) when the run failed."""
    env = dict(os.environ, QUARN_REFINE=failing_refiner)
    out, status, _, _ = benchrun.run([os.path.join(bin_dir, program), base + ".in"], work, True, env)
    path = os.path.join(work, base + SUFFIX[program])
    # The adaptive programs end with 1 after a pass the failing refiner stops, with 0 when
    # their first pass meets their accuracy.
    energy, digits = benchrun.printed_energy(out)
    if status not in ((0, 1 << 8) if program in ADAPTIVE else (0,)) or not os.path.exists(path) or energy is None:
        return None, None
    u, summed = benchrun.first_pass(path, program)
    return u, energy if digits >= 8 else summed


# --- slender patches -----------------------------------------------------------------------

EXX, EYY, GXY, E_BAR, NU_BAR = 1.0e-3, -0.4e-3, 0.6e-3, 2.0e5, 0.3


STRESS = (E_BAR / (1.0 - NU_BAR * NU_BAR) * (EXX + NU_BAR * EYY),
          E_BAR / (1.0 - NU_BAR * NU_BAR) * (EYY + NU_BAR * EXX),
          E_BAR / (2.0 * (1.0 + NU_BAR)) * GXY)


def exact(x, y):
    return EXX * x + 0.5 * GXY * y, 0.5 * GXY * x + EYY * y


def nodal_error(program, work, base, nodes, field=exact):
    """The program's largest nodal error over the largest displacement of the exact field
    (by default the slender patches'), or None when the run failed."""
    u, _ = solve(program, work, base)
    if u is None:
        return None
    largest = max(math.hypot(*field(x, y)) for x, y in nodes)
    return max(math.hypot(ux - ex, uy - ey) for (ux, uy), (ex, ey) in
               zip(u, (field(x, y) for x, y in nodes))) / largest


def patch(work, base, aspect, degrees, grading, jitter, seed):
    nx, ny, length = 8, 4, 20.0
    height = length / nx / aspect * ny
    rows = [grading ** j for j in range(ny)]
    ys = [0.0]
    for h in rows:
        ys.append(ys[-1] + h * height / sum(rows))
    ys[-1] = height
    xs = [length * i / nx for i in range(nx + 1)]
    nodes, cells, loop = grid(nx, ny, xs, ys)
    rng = random.Random(seed)
    for j in range(1, ny):
        for i in range(1, nx):
            node = nodes[i + (nx + 1) * j]
            hx, hy = length / nx, min(ys[j] - ys[j - 1], ys[j + 1] - ys[j])
            # Below a third of the spacing every cell stays counter-clockwise.
            node[0] += rng.uniform(-jitter, jitter) * hx
            node[1] += rng.uniform(-jitter, jitter) * hy
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    nodes = [[c * x - s * y, s * x + c * y] for x, y in nodes]
    assert all(area(nodes, cell) > 0.0 for cell in cells)
    sxx, syy, sxy = STRESS
    index = lambda i, j: i + (nx + 1) * j

    def side(members, nx0, ny0):
        n0, n1 = c * nx0 - s * ny0, s * nx0 + c * ny0
        return [(m, sxx * n0 + sxy * n1, sxy * n0 + syy * n1) for m in members]

    loads = [side([index(i, 0) for i in range(nx + 1)], 0.0, -1.0),
             side([index(nx, j) for j in range(ny + 1)], 1.0, 0.0),
             side([index(i, ny) for i in range(nx, -1, -1)], 0.0, 1.0)]
    held = [(index(0, j), exact(*nodes[index(0, j)])) for j in range(ny, -1, -1)]
    write_files(work, base, nodes, cells, [loop], "Steel Elastic 2.0e5 0.3 1.0", loads, [(3, held)])
    return nodes


def slender(work, programs):
    aspects, angles, gradings = numbers(args.aspects), numbers(args.angles), numbers(args.gradings)
    settings = [(a, d, g, j, seed) for a in aspects for d in angles for g in gradings
                for j, seeds in ((0.0, [1]), (args.jitter, range(1, args.seeds + 1))) for seed in seeds]
    print(f"Constant-strain patch of 8 x 4 cells, {len(settings)} meshes: aspects {args.aspects}, turned by "
          f"{args.angles} degrees, rows graded by {args.gradings}, as drawn and {args.seeds} times jittered by "
          f"{args.jitter}")
    errors = {p: {} for p in programs}
    failed = {p: 0 for p in programs}
    for number, (aspect, degrees, grading, jitter, seed) in enumerate(settings):
        base = f"patch{number}"
        nodes = patch(work, base, aspect, degrees, grading, jitter, seed)
        for p in programs:
            error = nodal_error(p, work, base, nodes)
            if error is None:
                failed[p] += 1
            else:
                errors[p][(aspect, degrees, grading, jitter, seed)] = error

    def describe(values):
        if not values:
            return "none solved"
        return f"{min(values):.2g} to {max(values):.2g} (median {statistics.median(values):.2g})"

    for p in programs:
        print(f"\n{p}: largest nodal error over the largest displacement, {len(errors[p])} meshes solved, "
              f"{failed[p]} refused")
        print(f"  all meshes: {describe(list(errors[p].values()))}")
        for aspect in aspects:
            print(f"  aspect {aspect:g}:")
            for label, keep in (("even rows, as drawn", lambda k: k[2] == 1.0 and k[3] == 0.0),
                                ("even rows, jittered", lambda k: k[2] == 1.0 and k[3] > 0.0),
                                ("graded rows, as drawn", lambda k: k[2] != 1.0 and k[3] == 0.0),
                                ("graded rows, jittered", lambda k: k[2] != 1.0 and k[3] > 0.0)):
                values = [e for k, e in errors[p].items() if k[0] == aspect and keep(k)]
                if values:
                    print(f"    {label:<24} {describe(values)}")


# --- a kinked prescribed line ----------------------------------------------------------------

def kink(work, programs):
    if "QuarnAppFEM" not in programs:
        programs = ["QuarnAppFEM"] + programs
    for smooth in (False, True):
        if smooth:
            print("\nThe same square, x = 0 held at ux = 1e-3 sin(pi y) at every node instead")
        else:
            print("The square [0, 1]^2 clamped along x = 1, ux = 0, 1e-3, 0 at the top, the middle and the bottom of "
                  "x = 0: energy, and its ratio to QuarnAppFEM's")
        print("| n x n | " + " | ".join(f"`{p}`" for p in programs) + " |")
        print("|---:|" + "---:|" * len(programs))
        for n in (int(v) for v in numbers(args.sizes)):
            if n % 2:
                sys.exit("limits.py: the kink needs an even number of squares")
            xs = [i / n for i in range(n + 1)]
            nodes, cells, loop = grid(n, n, xs, xs)
            index = lambda i, j: i + (n + 1) * j
            clamp = (3, [(index(n, j), (0.0, 0.0)) for j in range(n + 1)])
            if smooth:
                held = (1, [(index(0, j), (1e-3 * math.sin(math.pi * j / n),)) for j in range(n, -1, -1)])
            else:
                held = (1, [(index(0, n), (0.0,)), (index(0, n // 2), (1e-3,)), (index(0, 0), (0.0,))])
            base = f"{'smooth' if smooth else 'kink'}{n}"
            write_files(work, base, nodes, cells, [loop], "Soft Elastic 1000 0.3 1.0", [], [clamp, held])
            energies = [solve(p, work, base)[1] for p in programs]
            fem = energies[0]
            cells_text = [f"{fem:.4g}" if fem else "failed"]
            for e in energies[1:]:
                cells_text.append("failed" if e is None or not fem else f"{e / fem:.3g}")
            print(f"| {n} x {n} | " + " | ".join(cells_text) + " |")


# --- a uniform strain round a hole -----------------------------------------------------------

def boundary_loops(cells):
    """The boundary loops of counter-clockwise cells, the cells on their left: every cell edge
    that no cell runs the other way, chained."""
    edges = {(cell[i], cell[(i + 1) % 3]) for cell in cells for i in range(3)}
    following = {a: b for a, b in edges if (b, a) not in edges}
    loops = []
    while following:
        loop = [min(following)]
        while following[loop[-1]] != loop[0]:
            loop.append(following.pop(loop[-1]))
        following.pop(loop[-1])
        loops.append(loop)
    return loops


def straight_runs(nodes, loop):
    """The loop cut into its straight runs, each a list of nodes, with its outward normal."""
    def normal(a, b):
        (ax, ay), (bx, by) = nodes[a], nodes[b]
        length = math.hypot(bx - ax, by - ay)
        return round((by - ay) / length, 12), round((ax - bx) / length, 12)

    edges = [(loop[p], loop[(p + 1) % len(loop)]) for p in range(len(loop))]
    first = next(p for p in range(len(edges)) if normal(*edges[p]) != normal(*edges[p - 1]))
    edges = edges[first:] + edges[:first]
    runs = []
    for a, b in edges:
        if runs and runs[-1][1] == normal(a, b):
            runs[-1][0].append(b)
        else:
            runs.append(([a, b], normal(a, b)))
    return runs


def holed_square(work, base, n, hole):
    """The square [0, 8]^2 of n x n squares less the squares [i0, i1) x [j0, j1), loaded by
    the uniform strain's tractions and held at its displacements along x = 0."""
    xs = [8.0 * i / n for i in range(n + 1)]
    nodes, cells, _ = grid(n, n, xs, xs)
    i0, i1, j0, j1 = hole
    cells = [cell for number, cell in enumerate(cells)
             if not (i0 <= number // 2 % n < i1 and j0 <= number // 2 // n < j1)]
    used = sorted({k for cell in cells for k in cell})
    renumber = {k: m for m, k in enumerate(used)}
    nodes = [nodes[k] for k in used]
    cells = [tuple(renumber[k] for k in cell) for cell in cells]
    loops = boundary_loops(cells)
    sxx, syy, sxy = STRESS
    loads, held = [], []
    for loop in loops:
        for run, (nx, ny) in straight_runs(nodes, loop):
            if all(nodes[k][0] == 0.0 for k in run):
                held.append((3, [(k, exact(*nodes[k])) for k in run]))
            else:
                loads.append([(k, sxx * nx + sxy * ny, sxy * nx + syy * ny) for k in run])
    write_files(work, base, nodes, cells, loops, "Steel Elastic 2.0e5 0.3 1.0", loads, held)
    return nodes


def hole(work, programs):
    sizes = [int(v) for v in numbers(args.sizes) if v >= 8]
    print("The constant-strain field on the square [0, 8]^2 of n x n squares with a hole: largest nodal error "
          "over the largest displacement")
    print("| hole at n = 8 | n x n | " + " | ".join(f"`{p}`" for p in programs) + " |")
    print("|---|---:|" + "---:|" * len(programs))
    for label, hole8 in (("1 x 2 squares", (2, 3, 3, 5)), ("2 x 2 squares", (3, 5, 3, 5)), ("none", None)):
        for n in sizes:
            scale = n // 8
            cut = tuple(v * scale for v in hole8) if hole8 else (0, 0, 0, 0)
            base = f"hole{label[0]}_{n}"
            nodes = holed_square(work, base, n, cut)
            errors = [nodal_error(p, work, base, nodes) for p in programs]
            print(f"| {label} | {n} x {n} | " + " | ".join("failed" if e is None else f"{e:.2g}" for e in errors)
                  + " |")


# --- graded meshes ------------------------------------------------------------------------

def spot_field(x, y):
    """The displacement of the uniform stress of `graded`."""
    e, nu, sxx, syy, sxy = 1000.0, 0.3, 1.0, 0.5, 0.25
    exx, eyy, gxy = (sxx - nu * syy) / e, (syy - nu * sxx) / e, 2.0 * (1.0 + nu) * sxy / e
    return exx * x + 0.5 * gxy * y, 0.5 * gxy * x + eyy * y


def named_patch(work, name, base):
    """Writes `quarn_make_mesh refined <name>` as base in `work`: its nodes and cell areas."""
    make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
    benchrun.require(make_mesh)
    text, status, _, _ = benchrun.run([make_mesh, "refined", name, base], work, True)
    if status != 0:
        sys.exit(f"limits.py: quarn_make_mesh refined {name}: {text.strip()}")
    with open(os.path.join(work, base + ".tem")) as f:
        tem = f.read().split()
    n, loops, cells = (int(v) for v in tem[:3])
    nodes = [(float(tem[3 + 3 * i + 1]), float(tem[3 + 3 * i + 2])) for i in range(n)]
    at = 3 + 3 * n
    for _ in range(loops):
        at += 2 + 2 * int(tem[at + 1])
    return nodes, [area(nodes, [int(v) - 1 for v in tem[at + 4 * c + 1:at + 4 * c + 4]]) for c in range(cells)]


def patch_table(work, programs, title, label, cases):
    """Prints the table of the largest nodal error over the largest displacement of the uniform
    stress of `graded` on each case (its label, the name `quarn_make_mesh refined` knows, and
    a function of its nodes and cell areas for the columns before the programs')."""
    print(f"The uniform stress on 16 x 16 squares {title}: largest nodal error over the largest displacement")
    print(f"| {' | '.join(label)} | " + " | ".join(f"`{p}`" for p in programs) + " |")
    print("|" + "---:|" * (len(label) + len(programs)))
    for name, columns in cases:
        nodes, areas = named_patch(work, name, name)
        errors = [nodal_error(p, work, name, nodes, spot_field) for p in programs]
        print(f"| {' | '.join(columns(nodes, areas))} | "
              + " | ".join("failed" if e is None else f"{e:.2g}" for e in errors) + " |")


def graded(work, programs):
    patch_table(work, programs, "split k times round the centre", ("splits", "nodes", "smallest cell over the mean"),
                [(f"spot-patch-{k}", lambda nodes, areas, k=k: (str(k), str(len(nodes)),
                                                                f"{min(areas) / (sum(areas) / len(areas)):.2g}"))
                 for k in (int(v) for v in numbers(args.depths))])


def fans(work, programs):
    patch_table(work, programs, "whose top and right sides are cut into fans of k pieces", ("pieces", "nodes"),
                [(f"fan-patch-{k}", lambda nodes, areas, k=k: (str(k), str(len(nodes))))
                 for k in (int(v) for v in numbers(args.pieces))])


def main(work):
    for section in sections:
        if section == "slender":
            slender(work, [p for p in args.programs.split(",") if p] or ["QuarnAppFEM", "QuarnAppEFGNew"])
        elif section == "hole":
            hole(work, [p for p in args.programs.split(",") if p] or list(SUFFIX))
        elif section == "graded":
            graded(work, [p for p in args.programs.split(",") if p] or list(SUFFIX))
        elif section == "fans":
            fans(work, [p for p in args.programs.split(",") if p] or list(SUFFIX))
        else:
            kink(work, [p for p in args.programs.split(",") if p] or list(SUFFIX))
        print()


benchrun.in_work_folder(args.keep, main)
