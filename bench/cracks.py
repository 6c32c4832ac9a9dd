#!/usr/bin/env python3
"""Cracks whose two faces are split unevenly: every program's energy over QuarnAppFEM's on the
same mesh, side by side. Not a test.

The models are those of `quarn_make_mesh crack` (the square [0, 2]^2 of --cells x --cells
cells, E 1000, nu 0.3, plane stress, held along the bottom; a pressure of 1 on both faces, or
the traction ty = 1 along the top with no load on the faces), in three groups (--only, comma
separated; all three by default):

  refine     one face, or both, refined round its nodes by the suite's refiner `refine`, two
             or three rounds more than the other: edge cracks at 0, 15, 30, 60 and -30 degrees
             (each face two and three rounds: twenty meshes); edge cracks at 30 degrees,
             centre, kinked and from square and round holes with both faces refined unevenly;
             and the crack from the square hole on 8 x 8 squares with its upper face refined
             three times;
  fans       twelve crack geometries (edge cracks at 0, 30, -30 and 60 degrees, centre cracks
             at 0 and 30, kinked at 45 and -45, from a square and a round hole at 0 and 30)
             with one face's segments cut into pieces (--fans, one row for each count), the
             cells beside them that many times as slender: the upper or the lower face, or the
             upper face near the mouth and the lower face near the tip;
  adaptive   QuarnAppEFGold's adaptive run, with `refine`, on the 30-degree edge crack with its
             upper face refined twice and on the crack from the square hole of 8 x 8 squares
             with its upper face refined three times: every step's energy over QuarnAppFEM's on
             the first mesh.

Every model is solved pressed on both faces and pulled along the top.

The energy is that of the first pass (the adaptive programs are stopped after it by a
refiner that fails, `false`): the printed block energy where a program prints eight digits or
more, else summed from its binary result file (as bench/invariance.py does). A run that fails
counts as refused, with its reason: the slender advice ("... cells much longer than wide leave
such supports: refine across them."), the hidden one ("... the boundary hides the rest of the
point's support: refine around the point."), a singular stiffness, or another.

The table (per group, each program's smallest and largest ratio, how many lie outside 0.9 to
1.35 and how many were refused) is printed in Markdown; --write-docs puts it into
docs/solvers.md in place of the one there, between its marker lines. --list prints every
model's ratios.

Usage: bench/cracks.py [--only refine,fans,adaptive] [--cells 16] [--fans 5,16,20] [--jobs 3]
                       [--programs P,...] [--list] [--write-docs] [--keep DIR] [build folder]
       (default: build/release; run `make release` first)
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIX = benchrun.RESULT_SUFFIX
GROUPS = ("refine", "fans", "adaptive")
LOW, HIGH = 0.9, 1.35
MARK_BEGIN = "<!-- bench/cracks.py: begin -->"
MARK_END = "<!-- bench/cracks.py: end -->"

parser = argparse.ArgumentParser()
parser.add_argument("--only", default=",".join(GROUPS))
parser.add_argument("--cells", type=int, default=16)
parser.add_argument("--fans", default="5,16,20")
parser.add_argument("--jobs", type=int, default=3)
parser.add_argument("--programs", default=",".join(SUFFIX))
parser.add_argument("--list", action="store_true")
parser.add_argument("--write-docs", action="store_true")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
groups = [g for g in args.only.split(",") if g]
for g in groups:
    if g not in GROUPS:
        sys.exit(f"cracks.py: no group {g}; the groups are {', '.join(GROUPS)}")
programs = benchrun.program_list(args.programs, "cracks.py")
if "QuarnAppFEM" not in programs:
    programs.insert(0, "QuarnAppFEM")
if args.cells < 8 or args.cells % 8:
    sys.exit("cracks.py: --cells must be a multiple of 8")
try:
    args.fans = [int(k) for k in args.fans.split(",") if k]
except ValueError:
    sys.exit("cracks.py: --fans takes whole numbers, comma separated")
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
refiner = os.path.join(bin_dir, "refine")
benchrun.require(make_mesh, refiner, *(os.path.join(bin_dir, p) for p in programs))
failing_refiner = shutil.which("false") or sys.exit("no `false` to stand in for a failing refiner")


# --- models ------------------------------------------------------------------------------

def refine_rows():
    """(row label, [(model label, crack arguments, cells)]) of the refine group."""
    one = [(f"edge {degrees}°, {face} face refined {rounds} times", ["edge", str(degrees), "--refine", f"{face}:{rounds}"],
            args.cells)
           for degrees in (0, 15, 30, 60, -30) for face in ("upper", "lower") for rounds in (2, 3)]
    both = [(f"{shape} {degrees}°, upper face refined {upper} times, lower {lower}",
             [shape, str(degrees), "--refine", f"upper:{upper}", "--refine", f"lower:{lower}"], args.cells)
            for shape, degrees in (("edge", 30), ("centre", 30), ("kinked", 45), ("square-hole", 0),
                                   ("square-hole", 30), ("round-hole", 30))
            for upper, lower in ((1, 3), (3, 1))]
    hole = [("square hole 0° of 8 x 8 squares, upper face refined 3 times", ["square-hole", "0", "--refine", "upper:3"],
             8)]
    return [("edge cracks at 0, 15, 30, 60 and -30°, one face refined 2 or 3 times", one),
            ("edge, centre and kinked cracks and cracks from holes, both faces refined, 1 and 3 times", both),
            ("the crack from a square hole on 8 x 8 squares, its upper face refined 3 times", hole)]


def fan_rows():
    """(row label, [(model label, crack arguments, cells)]) of the fans group."""
    shapes = (("edge", 0), ("edge", 30), ("edge", -30), ("edge", 60), ("centre", 0), ("centre", 30),
              ("kinked", 45), ("kinked", -45), ("square-hole", 0), ("square-hole", 30), ("round-hole", 0),
              ("round-hole", 30))
    rows = []
    for pieces in args.fans:
        splits = (("upper face", ["--fan", f"upper:{pieces}"]), ("lower face", ["--fan", f"lower:{pieces}"]),
                  ("opposite halves", ["--fan", f"upper:{pieces}:mouth", "--fan", f"lower:{pieces}:tip"]))
        rows.append((f"twelve cracks, one face or opposite halves cut into fans of {pieces}",
                     [(f"{shape} {degrees}°, {what} in {pieces}", [shape, str(degrees)] + split, args.cells)
                      for shape, degrees in shapes for what, split in splits]))
    return rows


def make(folder, crack, cells, pulled):
    """Writes model.tem and model.in of `quarn_make_mesh crack` in `folder`."""
    os.makedirs(folder, exist_ok=True)
    argv = [make_mesh, "crack", crack[0], str(cells), crack[1], "model"] + crack[2:]
    if pulled:
        argv.append("--pulled")
    text, status, _, _ = benchrun.run(argv, folder, True)
    if status != 0:
        sys.exit(f"cracks.py: {' '.join(argv[1:])} failed:\n{text}")


# --- energies ----------------------------------------------------------------------------

def reason(text):
    """Why a run failed, in a word."""
    if "cells much longer than wide" in text:
        return "slender"
    if "the boundary hides the rest" in text:
        return "hidden"
    if "singular" in text:
        return "singular"
    return "failed"


def solve(folder, program):
    """The program's first-pass energy on model.in in `folder`, or the reason it failed."""
    energy, text = benchrun.first_pass_energy(bin_dir, program, folder, "model", failing_refiner)
    return energy if energy is not None else reason(text)


def run_model(index, label, crack, cells, pulled, work):
    """{program: energy over QuarnAppFEM's, or the reason it failed} of one model."""
    folder = os.path.join(work, f"model{index}")
    make(folder, crack, cells, pulled)
    energies = {}
    for program in programs:
        sub = os.path.join(folder, program)
        os.makedirs(sub, exist_ok=True)
        for name in ("model.tem", "model.in"):
            shutil.copy(os.path.join(folder, name), sub)
        energies[program] = solve(sub, program)
    fem = energies["QuarnAppFEM"]
    ratios = {p: (e / fem if isinstance(e, float) and isinstance(fem, float) else e) for p, e in energies.items()}
    return label + (", pulled" if pulled else ", pressed"), fem, ratios


def adaptive_run(index, label, crack, cells, work):
    """Every step's energy of QuarnAppEFGold's adaptive run over QuarnAppFEM's on the first mesh."""
    folder = os.path.join(work, f"adaptive{index}")
    make(folder, crack, cells, False)
    fem = solve(folder, "QuarnAppFEM")
    env = dict(os.environ, QUARN_REFINE=refiner)
    text, status, _, _ = benchrun.run([os.path.join(bin_dir, "QuarnAppEFGold"), "model.in"], folder, True, env)
    energies = [float(m) for m in re.findall(r"Block energy:\s*(\S+)", text)]
    stop = next((line.strip() for line in text.splitlines() if "Refinement process is stopped" in line), "")
    if status != 0:
        stop = reason(text)
    return label, fem, [e / fem for e in energies] if isinstance(fem, float) else [], stop


# --- report ------------------------------------------------------------------------------

def cell(values):
    """'smallest to largest', with the count outside LOW..HIGH and the refused ones."""
    numbers = [v for v in values if isinstance(v, float)]
    refused = [v for v in values if not isinstance(v, float)]
    if not numbers:
        return f"{len(refused)} refused" if refused else "–"
    text = f"{min(numbers):.2f} to {max(numbers):.2f}"
    outside = sum(1 for v in numbers if not LOW <= v <= HIGH)
    notes = []
    if outside:
        notes.append(f"{outside} outside")
    for why in sorted(set(refused)):
        notes.append(f"{refused.count(why)} {why}")
    return text + (f" ({', '.join(notes)})" if notes else "")


def table(rows):
    """Markdown: one row per (group name, list of per-model ratio dictionaries)."""
    shown = [p for p in programs if p != "QuarnAppFEM"]
    lines = ["| models | " + " | ".join(f"`{p}`" for p in shown) + " |",
             "|---|" + "---:|" * len(shown)]
    for name, results in rows:
        lines.append(f"| {name} | " + " | ".join(cell([r[p] for r in results]) for p in shown) + " |")
    return "\n".join(lines)


def main(work):
    rows, adaptive_lines = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        index = 0
        jobs = []
        for group in groups:
            if group == "adaptive":
                continue
            for name, models in (refine_rows() if group == "refine" else fan_rows()):
                futures = []
                for label, crack, cells in models:
                    for pulled in (False, True):
                        index += 1
                        futures.append(pool.submit(run_model, index, label, crack, cells, pulled, work))
                jobs.append((name, futures))
        adaptive = []
        if "adaptive" in groups:
            adaptive = [pool.submit(adaptive_run, 1, "the 30° edge crack, its upper face refined 2 times",
                                    ["edge", "30", "--refine", "upper:2"], args.cells, work),
                        pool.submit(adaptive_run, 2, "the crack from a square hole on 8 x 8 squares, its upper face "
                                    "refined 3 times", ["square-hole", "0", "--refine", "upper:3"], 8, work)]
        for name, futures in jobs:
            results = [f.result() for f in futures]
            if args.list:
                print(f"{name}:")
                for label, fem, ratios in results:
                    shown = " ".join(f"{p[8:]} {r:.3f}" if isinstance(r, float) else f"{p[8:]} {r}"
                                     for p, r in ratios.items() if p != "QuarnAppFEM")
                    fem_text = f"{fem:.4e}" if isinstance(fem, float) else fem
                    print(f"  {label}: FEM {fem_text}; {shown}")
            rows.append((f"{name} ({len(results)} models)", [r[2] for r in results]))
        for f in adaptive:
            label, fem, ratios, stop = f.result()
            steps = ", ".join(f"{r:.2f}" for r in ratios)
            fem_text = fem if isinstance(fem, str) else f"{fem:.4e}"
            adaptive_lines.append(f"- `QuarnAppEFGold`'s adaptive run on {label}: every step's energy over "
                                  f"`QuarnAppFEM`'s on the first mesh ({fem_text}), {steps}; \"{stop}\"")
    text = table(rows) + ("\n\n" + "\n".join(adaptive_lines) if adaptive_lines else "")
    print(text)
    if args.write_docs:
        path = os.path.join(top, "docs", "solvers.md")
        with open(path) as f:
            page = f.read()
        begin, end = page.find(MARK_BEGIN), page.find(MARK_END)
        if begin < 0 or end < begin:
            sys.exit(f"cracks.py: no marker lines {MARK_BEGIN} and {MARK_END} in {path}")
        page = page[:begin + len(MARK_BEGIN)] + "\n" + text + "\n" + page[end:]
        with open(path, "w") as f:
            f.write(page)
        print(f"written into {path}")


benchrun.in_work_folder(args.keep, main)
