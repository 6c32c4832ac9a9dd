#!/usr/bin/env python3
"""Times the element-free Galerkin programs QuarnAppEFGold and QuarnAppEFGNew.

1. One pass of each program on the cantilever meshes of bench/pim.py without the jitter
   (quarn_make_mesh cantilever <ny> <base> --nodal-forces: 4 ny x ny squares, the end shear
   as exactly integrated point loads), at ny 24 and 50 (2,425 and 10,251 nodes). The pass is
   step 0 of the refinement loop: reading the model, the shape-function cache, the stiffness,
   the solve, the estimate and the step's results in the ".out". The refiner it then starts
   is `false`, which fails at once, so the program stops there with its message and status
   1; the time is that whole process (the failed start of the refiner and the message add
   about a millisecond). A pass whose estimate already meets the allowable error ends the
   run there with status 0 and is timed alike. Each run must leave one complete step in the
   ".out". Printed: best
   wall time of --repeat runs, that time per 1,000 nodes, the peak resident memory of that
   run and the tip deflection at (48, 6) from the result file against the exact -8.9000E-03.
2. A QuarnAppEFGNew run with the real `refine` (the one beside the programs) from the
   bundled cantilever (examples/cantilever: the same beam, 1,169 nodes, y from -6 to 6) to
   its stop: the best of --repeat whole runs, and for that run per step the nodes and cells,
   the estimated relative error, the wall time of the step with the refinement that follows
   it, the part of it from "Mesh refining......" to " completed." (the refiner with the
   reading of its mesh) and the tip deflection at (48, 0); then the stop text. The peak
   memory includes the refiner's. The bundled model clamps the end by a displacement line,
   which holds the nodes the refiner adds along it; the generated cantilever prescribes its
   end nodes one by one, so that the nodes added between them are free and each refined
   step analyses a less firmly clamped beam.

Usage: bench/efg.py [--repeat N] [--sizes 24,50] [--keep DIR] [build folder]
       (default: build/release; run `make release` first). Not a test.
"""
import argparse
import os
import shutil
import subprocess
import sys

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=5)
parser.add_argument("--sizes", default="24,50")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
programs = [os.path.join(bin_dir, p) for p in ("QuarnAppEFGold", "QuarnAppEFGNew")]
benchrun.require(make_mesh, *programs, os.path.join(bin_dir, "refine"))
failing_refiner = shutil.which("false")
if not failing_refiner:
    sys.exit("no `false` to stand in for a failing refiner")
EXACT_TIP = -0.0089


def cantilever(work, ny):
    """Writes the cantilever of ny rows as beam<ny>; its base and node count."""
    base = f"beam{ny}"
    info = subprocess.run([make_mesh, "cantilever", str(ny), base, "--nodal-forces"], cwd=work, check=True,
                          capture_output=True, text=True).stdout.split()
    return base, int(info[1])


def uy_at(step, x, y):
    """uy at the node at (x, y) of a step."""
    at = min(range(step["nodes"]), key=lambda i: (step["xy"][i][0] - x) ** 2 + (step["xy"][i][1] - y) ** 2)
    if abs(step["xy"][at][0] - x) + abs(step["xy"][at][1] - y) > 1e-9:
        sys.exit(f"no node at ({x}, {y})")
    return step["uy"][at]


def one_pass(work):
    print("One pass (step 0)")
    print(f"{'nodes':>8} {'program':<15} {'wall s':>8} {'s/1000 nodes':>12} {'MiB':>7} {'tip uy':>12} "
          f"{'vs exact %':>10}")
    env = dict(os.environ, QUARN_REFINE=failing_refiner)
    for ny in [int(s) for s in args.sizes.split(",")]:
        base, nodes = cantilever(work, ny)
        for program in programs:
            best = (float("inf"), 0.0)
            for _ in range(args.repeat):
                text, status, wall, peak = benchrun.run([program, base + ".in"], work, env=env)
                steps = benchrun.result_steps(os.path.join(work, base + ".out"))
                code = os.waitstatus_to_exitcode(status)
                stopped = code == 1 and "Mesh refining" in text or code == 0 and "accuracy requirement" in text
                if not stopped or len(steps) != 1:
                    sys.exit(f"{program} {base}.in did not stop after its first pass (status {status}):\n"
                             f"{text[-2000:]}")
                best = min(best, (wall, peak))
            uy = uy_at(steps[0], 48.0, 6.0)
            print(f"{nodes:>8} {os.path.basename(program):<15} {best[0]:>8.3f} {1000.0 * best[0] / nodes:>12.4f} "
                  f"{best[1]:>7.0f} {uy:>12.5e} {100.0 * (uy / EXACT_TIP - 1.0):>10.3f}", flush=True)


def whole_run(work):
    """The best of --repeat runs of QuarnAppEFGNew to its stop, step by step."""
    base = "cantilever"
    for name in (base + ".tem", base + ".in"):
        shutil.copyfile(os.path.join(top, "examples", base, name), os.path.join(work, name))
    print("\nQuarnAppEFGNew on examples/cantilever to its stop")
    best = None
    for _ in range(args.repeat):
        pieces, status, wall, peak = benchrun.run_stamped(benchrun.line_buffered([programs[1], base + ".in"]), work)
        if status != 0:
            sys.exit(f"QuarnAppEFGNew {base}.in failed with status {status}:\n"
                     f"{''.join(t for _, t in pieces)[-2000:]}")
        if best is None or wall < best[0]:
            best = (wall, peak, pieces)
    wall, peak, pieces = best
    steps = benchrun.result_steps(os.path.join(work, base + ".out"))
    rows, stop = [], ""
    for t, text in pieces:
        if text.startswith("Refinement step:"):
            if rows:
                rows[-1]["wall"] = t - rows[-1]["start"]
            rows.append({"start": t})
        elif "Block relative error:" in text:
            rows[-1]["eta"] = float(text.split()[-1])
        elif text.startswith("Mesh refining"):
            rows[-1]["refine from"] = t
        elif text.startswith(" completed."):
            rows[-1]["refine"] = t - rows[-1]["refine from"]
        elif text.startswith("New mesh has"):
            rows[-1]["new"] = int(text.split()[3])
        elif text.startswith("Refinement process is stopped"):
            rows[-1]["wall"] = t - rows[-1]["start"]
            stop = text.rstrip()
    if len(rows) != len(steps):
        sys.exit(f"{len(rows)} passes on the console, {len(steps)} steps in the result file")
    print(f"{'step':>4} {'nodes':>7} {'cells':>7} {'eta':>12} {'step wall s':>11} {'of it refine s':>14} "
          f"{'tip uy':>12} {'vs exact %':>10}")
    for k, (row, step) in enumerate(zip(rows, steps)):
        if k > 0 and rows[k - 1].get("new") != step["nodes"]:
            sys.exit(f"step {k}: the console announced {rows[k - 1].get('new')} nodes, the file holds {step['nodes']}")
        refine = f"{row['refine']:>14.3f}" if "refine" in row else f"{'':>14}"
        uy = uy_at(step, 48.0, 0.0)
        print(f"{k:>4} {step['nodes']:>7} {step['cells']:>7} {row.get('eta', float('nan')):>12.5e} "
              f"{row.get('wall', 0.0):>11.3f} {refine} {uy:>12.5e} {100.0 * (uy / EXACT_TIP - 1.0):>10.3f}")
    print(stop)
    print(f"whole run {wall:.3f} s (best of {args.repeat}), peak {peak:.0f} MiB, "
          f"refine {sum(r.get('refine', 0.0) for r in rows):.3f} s")


def bench(work):
    one_pass(work)
    whole_run(work)


benchrun.in_work_folder(args.keep, bench)
