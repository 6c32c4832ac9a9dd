#!/usr/bin/env python3
"""Measures what users of each method must know about its accuracy, with the programs
themselves on meshes of quarn_make_mesh (the cantilever's 48 x 12 rectangle of 4 ny x ny
squares, interior nodes moved by up to --jitter of the spacing) and analysis files of its own.
The element-free Galerkin programs are stopped after their first pass by a refiner that fails
(`false`), except in the adaptive section. Not a test.

Sections (--only, comma separated; all by default):
  patch      uniform tension 1 along x (tractions at both ends, a pin and a roller, E 3e7,
             nu 0.3, plane stress) on regular and jittered meshes: the printed energy, the
             largest nodal displacement error over the largest displacement and, for the
             element-free Galerkin programs, the largest stress error at the integration
             points, each against the exact uniform field.
  efg        the cantilever under its parabolic end shear (exact displacements at x = 0, the
             shear as exactly integrated nodal forces): the relative error in the energy norm
             at the program's own integration points (equal weights, a third of the cell each)
             of QuarnAppEFGold and QuarnAppEFGNew, and of QuarnAppFEM from its cells' strains,
             with the tip deflection at (48, 6).
  locking    the same cantilever in plane strain for a range of Poisson's ratios (its exact
             solution with E / (1 - nu^2) and nu / (1 - nu)): the tip deflection error of
             every program.
  interface  a bar of two materials in series (E 1000 for x < 24, 4000 beyond, nu 0) pulled by
             a traction of 1 at both ends, on regular meshes, so that the interface runs along
             cell edges: the energy 1/2 F.u against the exact 0.18, the end stretch against the
             exact 0.03 and the rate at which its error falls.
  adaptive   QuarnAppEFGNew and QuarnAppEFGold with the suite's `refine` from the bundled
             cantilever (examples/cantilever, y from -6 to 6) to their stop: per step the
             nodes, the estimate and the tip deflection at (48, 0).

Usage: bench/accuracy.py [--only SECTIONS] [--jitter 0.3] [--keep DIR] [build folder]
       (default: build/release; run `make release` first)
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--only", default="patch,efg,locking,interface,adaptive")
parser.add_argument("--jitter", type=float, default=0.3)
parser.add_argument("--efg-sizes", default="4,8,16,32")
parser.add_argument("--locking-sizes", default="8,16")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
SUFFIX = benchrun.RESULT_SUFFIX
EFG = ("QuarnAppEFGold", "QuarnAppEFGNew")
benchrun.require(os.path.join(bin_dir, "quarn_make_mesh"), os.path.join(bin_dir, "refine"),
                 *(os.path.join(bin_dir, p) for p in SUFFIX))
failing_refiner = shutil.which("false") or sys.exit("no `false` to stand in for a failing refiner")

# The cantilever: length 48, depth 12, end shear 1000, E 3e7, nu 0.3.
P, L, D, E, NU = 1000.0, 48.0, 12.0, 3.0e7, 0.3
I = D ** 3 / 12.0


def beam_exact(x, y, e=E, nu=NU):
    """Displacement and strain (engineering shear) of the cantilever, y from -6 to 6."""
    k = P / (e * I)
    u = (k * y * (x * (L - 0.5 * x) + (2.0 + nu) * (y * y - 0.25 * D * D) / 6.0),
         -k * (0.5 * nu * y * y * (L - x) + (4.0 + 5.0 * nu) * D * D * x / 24.0 + x * x * (3.0 * L - x) / 6.0))
    exx = k * y * (L - x)
    return u, (exx, -nu * exx, -(1.0 + nu) * k * (0.25 * D * D - y * y))


def plane_stress_d(e, nu):
    f = e / (1.0 - nu * nu)
    return ((f, f * nu, 0.0), (f * nu, f, 0.0), (0.0, 0.0, 0.5 * f * (1.0 - nu)))


def quad(d, a, b):
    return sum(a[i] * d[i][j] * b[j] for i in range(3) for j in range(3))


class Mesh:
    """A quarn_make_mesh cantilever mesh in the work folder as base.tem."""

    def __init__(self, work, base, ny, jitter):
        subprocess.run([os.path.join(bin_dir, "quarn_make_mesh"), "cantilever", str(ny), base, "--jitter",
                        str(jitter), "--nodal-forces"], cwd=work, check=True, capture_output=True)
        self.work, self.base, self.ny, self.nx = work, base, ny, 4 * ny
        tokens = open(os.path.join(work, base + ".tem")).read().split()
        n, loops, k = (int(t) for t in tokens[:3])
        self.xy = [None] * n
        for i in range(n):
            self.xy[int(tokens[3 + 3 * i]) - 1] = (float(tokens[4 + 3 * i]), float(tokens[5 + 3 * i]))
        at = 3 + 3 * n
        for _ in range(loops):
            at += 2 + 2 * int(tokens[at + 1])
        self.cells = [tuple(int(t) - 1 for t in tokens[at + 4 * c + 1:at + 4 * c + 4]) for c in range(k)]

    def node(self, i, j):
        return i + (self.nx + 1) * j

    def edge(self, i):
        """The nodes of the side x = const at column i, bottom to top."""
        return [self.node(i, j) for j in range(self.ny + 1)]

    def set_materials(self, materials):
        """Appends one phase group per material (0-based per cell) to the mesh file."""
        with open(os.path.join(self.work, self.base + ".tem"), "a") as f:
            f.write(f"{max(materials) + 1}\n")
            for m in range(max(materials) + 1):
                cells = [c for c, cm in enumerate(materials) if cm == m]
                f.write(f"{m + 1} {len(cells)} {m + 1}\n" + "".join(f"{c + 1}\n" for c in cells))

    def write_in(self, ptype, materials, point_loads=(), load_lines=(), fixed=()):
        """point_loads (node, fx, fy); load_lines lists of (node, tx, ty) in loop order; fixed
        (node, ux, uy) held in both directions or (node, ux) held in x."""
        text = f"{ptype} 0\n{len(materials)}\n" + "".join(m + "\n" for m in materials)
        text += f"{len(point_loads)}\n" + "".join(f"{n + 1} 0.0 0.0 {fx!r} {fy!r}\n" for n, fx, fy in point_loads)
        text += f"{len(load_lines)}\n"
        for number, rows in enumerate(load_lines, 1):
            text += f"{number} {len(rows)} 0.0 0.0\n" + "".join(f"{n + 1} {tx!r} {ty!r}\n" for n, tx, ty in rows)
        text += f"{len(fixed)}\n"
        for row in fixed:
            values = " ".join(repr(v) for v in row[1:])
            text += f"{row[0] + 1} 0.0 0.0 {3 if len(row) == 3 else 1} {values}\n"
        with open(os.path.join(self.work, self.base + ".in"), "w") as f:
            f.write(text + "0\n0\n")


def read_steps(path):
    """Every refinement step of a binary result file: node and point coordinates, cells, the
    nodal results (8 doubles) and the point results (state and 13 doubles)."""
    with open(path, "rb") as f:
        data = f.read()
    steps, at = [], 64
    for _ in range(struct.unpack_from("<i", data, 20)[0]):
        n, k, s, g = struct.unpack_from("<4i", data, at)
        at += 16
        xy = [struct.unpack_from("<2d", data, at + 20 * i + 4) for i in range(n)]
        at += 20 * n
        cells = [struct.unpack_from("<3i", data, at + 24 * c) for c in range(k)]
        at += 24 * k + 16 * s
        pxy = [struct.unpack_from("<2d", data, at + 28 * i + 12) for i in range(g)]
        at += 28 * g
        nodes = [struct.unpack_from("<8d", data, at + 64 * i) for i in range(n)]
        at += 64 * n
        points = [struct.unpack_from("<i13d", data, at + 108 * i) for i in range(g)]
        at += 108 * g
        steps.append({"xy": xy, "cells": cells, "pxy": pxy, "nodes": nodes, "points": points})
    return steps


def run(work, program, base, refiner=None):
    """Runs a program on base.in; its console, the first step it stored and its first printed
    block energy."""
    env = dict(os.environ, QUARN_REFINE=refiner or failing_refiner)
    text, status, _, _ = benchrun.run([os.path.join(bin_dir, program), base + ".in"], work, merge_stderr=True, env=env)
    path = os.path.join(work, base + SUFFIX[program])
    if not os.path.exists(path):
        sys.exit(f"{program} {base}.in left no {base + SUFFIX[program]} (status {status}):\n{text[-2000:]}")
    energy = next((float(line.split(":")[1]) for line in text.splitlines() if "Block energy:" in line), math.nan)
    return text, read_steps(path), energy


def patch(work):
    print("Constant-stress patch: uniform tension 1 along x on the 48 x 12 rectangle")
    print(f"{'program':<15} {'jitter':>6} {'ny':>3} {'nodes':>6} {'energy/exact-1':>14} {'max|u-u*|/max|u*|':>17} "
          f"{'point stress err':>16}")
    exact_energy = 0.5 / E * L * D
    for program in SUFFIX:
        for jitter in (0.0, args.jitter):
            for ny in (2, 4, 8, 16):
                mesh = Mesh(work, "patch", ny, jitter)
                mesh.write_in(1, [f"Steel Elastic {E!r} {NU!r} 1.0"],
                              load_lines=[[(n, 1.0, 0.0) for n in mesh.edge(mesh.nx)],
                                          [(n, -1.0, 0.0) for n in reversed(mesh.edge(0))]],
                              fixed=[(mesh.node(0, 0), 0.0, 0.0), (mesh.node(0, ny), 0.0)])
                _, steps, energy = run(work, program, "patch")
                s = steps[0]
                exact = [(x / E, -NU * y / E) for x, y in s["xy"]]
                largest = max(math.hypot(*u) for u in exact)
                error = max(math.hypot(r[0] - u[0], r[1] - u[1]) for r, u in zip(s["nodes"], exact)) / largest
                stress = (f"{max(max(abs(p[6] - 1.0), abs(p[7]), abs(p[8])) for p in s['points']):>16.3e}"
                          if program in EFG else f"{'-':>16}")
                print(f"{program:<15} {jitter:>6} {ny:>3} {len(s['xy']):>6} {energy / exact_energy - 1.0:>14.3e} "
                      f"{error:>17.3e} {stress}", flush=True)


def cantilever_in(mesh, ptype=1, nu=NU):
    """The cantilever's analysis file: exact displacements at x = 0 and the nodal forces that
    quarn_make_mesh gives the end, for plane stress (1) or plane strain (2)."""
    e_, nu_ = (E / (1.0 - nu * nu), nu / (1.0 - nu)) if ptype == 2 else (E, nu)
    fixed = [(n,) + beam_exact(0.0, mesh.xy[n][1] - 6.0, e_, nu_)[0] for n in mesh.edge(0)]
    t = lambda y: -P / (2.0 * I) * (0.25 * D * D - y * y)
    ys = [mesh.xy[n][1] - 6.0 for n in mesh.edge(mesh.nx)]
    forces = [0.0] * len(ys)
    for j in range(len(ys) - 1):  # the parabola times each hat function, Simpson's rule (exact)
        h, mid = ys[j + 1] - ys[j], t(0.5 * (ys[j] + ys[j + 1]))
        forces[j] += h / 6.0 * (t(ys[j]) + 2.0 * mid)
        forces[j + 1] += h / 6.0 * (2.0 * mid + t(ys[j + 1]))
    mesh.write_in(ptype, [f"Beam Elastic {E!r} {nu!r} 1.0"],
                  point_loads=[(n, 0.0, f) for n, f in zip(mesh.edge(mesh.nx), forces)], fixed=fixed)
    return beam_exact(L, 0.0, e_, nu_)[0][1]


def energy_norm_error(step, fem):
    """Relative error in the energy norm: at the stored points with equal weights in each cell,
    or (fem) from each cell's constant strain at the three-point rule's points."""
    d = plane_stress_d(E, NU)
    num = den = 0.0
    rule = ((2 / 3, 1 / 6, 1 / 6), (1 / 6, 2 / 3, 1 / 6), (1 / 6, 1 / 6, 2 / 3))
    per = 3 if fem else len(step["pxy"]) // len(step["cells"])
    for c, vertices in enumerate(step["cells"]):
        (x0, y0), (x1, y1), (x2, y2) = (step["xy"][v] for v in vertices)
        a2 = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0)
        if fem:
            b = ((y1 - y2) / a2, (y2 - y0) / a2, (y0 - y1) / a2)
            g = ((x2 - x1) / a2, (x0 - x2) / a2, (x1 - x0) / a2)
            u = [step["nodes"][v] for v in vertices]
            cell = (sum(b[i] * u[i][0] for i in range(3)), sum(g[i] * u[i][1] for i in range(3)),
                    sum(g[i] * u[i][0] + b[i] * u[i][1] for i in range(3)))
        for q in range(per):
            if fem:
                x, y = (sum(rule[q][i] * c_ for i, c_ in enumerate(cs)) for cs in ((x0, x1, x2), (y0, y1, y2)))
                strain = cell
            else:
                x, y = step["pxy"][c * per + q]
                strain = step["points"][c * per + q][3:6]
            exact = beam_exact(x, y - 6.0)[1]
            diff = [exact[i] - strain[i] for i in range(3)]
            num += a2 / (2 * per) * quad(d, diff, diff)
            den += a2 / (2 * per) * quad(d, exact, exact)
    return math.sqrt(num / den)


def efg(work):
    print("\nCantilever, energy-norm error against the exact solution")
    print(f"{'program':<15} {'jitter':>6} {'ny':>3} {'nodes':>6} {'points/cell':>11} {'energy err %':>12} "
          f"{'tip uy':>12} {'tip err %':>9}")
    for program in ("QuarnAppFEM",) + EFG:
        for jitter in (0.0, args.jitter):
            for ny in (int(v) for v in args.efg_sizes.split(",")):
                mesh = Mesh(work, "beam", ny, jitter)
                exact_tip = cantilever_in(mesh)
                _, steps, _ = run(work, program, "beam")
                s = steps[0]
                tip = s["nodes"][mesh.node(mesh.nx, ny // 2)][1]
                fem = program == "QuarnAppFEM"
                per = 1 if fem else len(s["pxy"]) // len(s["cells"])
                print(f"{program:<15} {jitter:>6} {ny:>3} {len(s['xy']):>6} {per:>11} "
                      f"{100 * energy_norm_error(s, fem):>12.3f} {tip:>12.5e} {100 * (tip / exact_tip - 1):>9.3f}",
                      flush=True)


def locking(work):
    ratios = (0.3, 0.49, 0.499, 0.4999, 0.49999)
    for ny in (int(v) for v in args.locking_sizes.split(",")):
        print(f"\nPlane-strain cantilever, {4 * ny} x {ny} squares, jitter {args.jitter}: tip deflection error %")
        print(f"{'program':<15}" + "".join(f"{'nu ' + str(nu):>12}" for nu in ratios))
        for program in SUFFIX:
            row = f"{program:<15}"
            for nu in ratios:
                mesh = Mesh(work, "beam", ny, args.jitter)
                exact_tip = cantilever_in(mesh, 2, nu)
                _, steps, _ = run(work, program, "beam")
                row += f"{100 * (steps[0]['nodes'][mesh.node(mesh.nx, ny // 2)][1] / exact_tip - 1):>12.2f}"
            print(row, flush=True)


def interface(work):
    stretch, energy = 24.0 / 1000.0 + 24.0 / 4000.0, 0.5 * D * (24.0 / 1000.0 + 24.0 / 4000.0)
    print(f"\nTwo materials in series: exact stretch {stretch}, exact energy {energy}")
    print(f"{'program':<15} {'ny':>3} {'1/2 F.u':>14} {'U/exact - 1':>12} {'stretch err':>12} {'rate':>6}")
    for program in ("QuarnAppFEM", "QuarnAppESFEM", "QuarnAppNSFEM", "QuarnAppESPIM", "QuarnAppNSPIM",
                    "QuarnAppESRPIM"):
        previous = None
        for ny in (1, 2, 4, 8, 16, 32):
            mesh = Mesh(work, "bar", ny, 0.0)
            mesh.set_materials([0 if sum(mesh.xy[v][0] for v in cell) < 72.0 else 1 for cell in mesh.cells])
            mesh.write_in(1, ["Soft Elastic 1000.0 0.0 1.0", "Stiff Elastic 4000.0 0.0 1.0"],
                          load_lines=[[(n, 1.0, 0.0) for n in mesh.edge(mesh.nx)],
                                      [(n, -1.0, 0.0) for n in reversed(mesh.edge(0))]],
                          fixed=[(mesh.node(0, 0), 0.0, 0.0), (mesh.node(0, ny), 0.0)])
            _, steps, _ = run(work, program, "bar")
            u = steps[0]["nodes"]
            h = D / ny
            weights = [h / 2 if j in (0, ny) else h for j in range(ny + 1)]
            ends = list(zip(mesh.edge(mesh.nx), mesh.edge(0)))
            work_done = sum(w * (u[r][0] - u[l][0]) for w, (r, l) in zip(weights, ends))
            error = max(abs(u[r][0] - u[l][0] - stretch) for r, l in ends) / stretch
            rate = f"{math.log2(previous / error):>6.2f}" if previous else f"{'':>6}"
            previous = error
            print(f"{program:<15} {ny:>3} {0.5 * work_done:>14.8e} {0.5 * work_done / energy - 1:>12.3e} "
                  f"{error:>12.3e} {rate}", flush=True)


def adaptive(work):
    print("\nThe bundled cantilever refined by `refine` to the stop (exact tip uy -8.9000e-03)")
    for program in EFG:
        for name in ("cantilever.tem", "cantilever.in"):
            shutil.copyfile(os.path.join(top, "examples", "cantilever", name), os.path.join(work, name))
        text, steps, _ = run(work, program, "cantilever", os.path.join(bin_dir, "refine"))
        estimates = [line.split(":")[1].strip() for line in text.splitlines() if "Block relative error:" in line]
        for k, s in enumerate(steps):
            tip = min(range(len(s["xy"])), key=lambda i: (s["xy"][i][0] - L) ** 2 + s["xy"][i][1] ** 2)
            uy = s["nodes"][tip][1]
            print(f"{program:<15} step {k}: {len(s['xy']):>6} nodes, estimate {estimates[k]:>11}, tip uy {uy:.7f} "
                  f"({100 * (uy / -0.0089 - 1):+.2f} %)")
        print(f"{program:<15} {next(l for l in text.splitlines() if l.startswith('Refinement process is stopped'))}")


def bench(work):
    sections = {"patch": patch, "efg": efg, "locking": locking, "interface": interface, "adaptive": adaptive}
    for name in args.only.split(","):
        sections[name](work)


benchrun.in_work_folder(args.keep, bench)
