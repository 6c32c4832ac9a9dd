#!/usr/bin/env python3
"""QuarnAppEFGold (or another program) on the constant-strain patch of slender cells
(quarn_make_mesh slender-bar): how well, and at what cost.

The error of a step is the largest distance of a node of the result file from where the
patch's linear field puts it, over the largest displacement of that field.

1. The sweep (--sweep): the patch of 8 x 4 cells run adaptively with the suite's refiner,
   every step the result file keeps compared with the field. 90 runs: cells of 10:1, 20:1,
   30:1, 40:1 and 50:1, each
  - turned by 0, 15, 37, 45, 73 and 90 degrees;
  - jittered by 0.2 of a cell (seeds 1, 2, 3), as drawn and turned by 37 degrees;
  - its rows graded by 1.8, turned by 0, 37 and 90 degrees, as drawn and jittered by 0.2.
   For each run it prints the exit status, each kept step's error, and how the run ended
   (the reason of a refusal, or the reason the loop stopped), then counts the runs that keep
   a step at or above 1e-2 and the runs that stop with status 1.
2. The cost (--cost): one pass (the refiner failing) on patches of 128 x 128 cells (16,641
   nodes): squares and cells of 4:1, both jittered by 0.2, and cells of 5:1 as drawn (the
   jitter leaves the ends of a mesh of 5:1 cells supports on one line, which both builds
   refuse). Best wall time and largest peak resident memory of --repeat runs, the builds
   taking turns, and the error of the step.

Several build folders compare builds: the sweep runs in each, the cost table has a row per
build and mesh (every build solving the patches of the last one's generator).

Usage: bench/slender.py [--sweep] [--cost] [--program QuarnAppEFGold]
                        [--aspects 10,20,30,40,50] [--repeat 3] [--jobs 4] [--keep DIR]
                        [build folder ...]
       (neither --sweep nor --cost: both; default build: build/release; run `make release`
       first). Not a test.
"""
import argparse
import concurrent.futures
import math
import os

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--sweep", action="store_true")
parser.add_argument("--cost", action="store_true")
parser.add_argument("--program", default="QuarnAppEFGold")
parser.add_argument("--aspects", default="10,20,30,40,50")
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--jobs", type=int, default=4)
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("builds", nargs="*", default=[os.path.join(top, "build", "release")])
args = parser.parse_args()
if not args.sweep and not args.cost:
    args.sweep = args.cost = True
builds = [os.path.abspath(b) for b in args.builds]
for build in builds:
    benchrun.require(*(os.path.join(build, "bin", p) for p in ("quarn_make_mesh", args.program, "refine")))

EXX, EYY, GXY = 1.0e-3, -0.4e-3, 0.6e-3  # the patch's strain (quarn_make_mesh slender-bar)


def variants(aspect):
    """(label, options) of the 18 runs of one aspect."""
    out = []
    for degrees in (0, 15, 37, 45, 73, 90):
        out.append((f"{aspect}:1 turned {degrees}", [str(aspect), str(degrees)]))
    for degrees in (0, 37):
        for seed in (1, 2, 3):
            out.append((f"{aspect}:1 turned {degrees} jitter 0.2 seed {seed}",
                        [str(aspect), str(degrees), "--jitter", "0.2", "--seed", str(seed)]))
    for jitter in (0.0, 0.2):
        for degrees in (0, 37, 90):
            extra = ["--jitter", "0.2"] if jitter else []
            label = f"{aspect}:1 turned {degrees} graded 1.8" + (" jitter 0.2" if jitter else "")
            out.append((label, [str(aspect), str(degrees), "--grade", "1.8"] + extra))
    return out


def step_errors(path):
    """The nodal error of each step of an adaptive run's result file."""
    errors = []
    for step in benchrun.result_steps(path):
        worst = largest = 0.0
        for (x, y), ux, uy in zip(step["xy"], step["ux"], step["uy"]):
            ex, ey = EXX * x + 0.5 * GXY * y, 0.5 * GXY * x + EYY * y
            worst = max(worst, math.hypot(ux - ex, uy - ey))
            largest = max(largest, math.hypot(ex, ey))
        errors.append(worst / largest)
    return errors


def ending(text):
    """How the run ended: the loop's reason, or the cause an error line gives."""
    lines = text.splitlines()
    errors = [line for line in lines if line.startswith("Error:")]
    # The line that gives a cause after its semicolon, else the first.
    for line in [e for e in errors if "; " in e] + errors:
        cause = line.split("; ")[-1] if "; " in line else line[len("Error: "):]
        return "refused: " + cause[:70]
    for line in reversed(lines):
        if line.startswith("Refinement process is stopped"):
            return line.replace("Refinement process is stopped", "stopped:").strip()
    return "?"


def run_one(build, folder, label, options):
    os.makedirs(folder)
    bin_dir = os.path.join(build, "bin")
    # Every build solves the patches of the last build's generator.
    make_mesh = os.path.join(builds[-1], "bin", "quarn_make_mesh")
    benchrun.run([make_mesh, "slender-bar", options[0], options[1], "bar"] + options[2:], folder)
    env = dict(os.environ, QUARN_REFINE=os.path.join(bin_dir, "refine"))
    text, status, seconds, _ = benchrun.run([os.path.join(bin_dir, args.program), "bar.in"], folder,
                                            merge_stderr=True, env=env)
    out = os.path.join(folder, "bar.out")
    errors = step_errors(out) if os.path.exists(out) else []
    return label, os.waitstatus_to_exitcode(status), errors, ending(text), seconds


def sweep(work, build):
    runs = []
    for aspect in (int(a) for a in args.aspects.split(",")):
        runs.extend(variants(aspect))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda i: run_one(build, os.path.join(work, f"run{i:03d}"), *runs[i]),
                                range(len(runs))))
    above = above0 = stopped = 0
    print(f"{args.program} of {build}: {len(runs)} runs")
    print(f"{'patch':<40} {'status':>6}  {'error of each kept step':<36} ending")
    for label, status, errors, end, seconds in results:
        shown = " ".join(f"{e:.2e}" for e in errors)
        print(f"{label:<40} {status:>6}  {shown:<36} {end}")
        above += any(e >= 1e-2 for e in errors)
        above0 += bool(errors) and errors[0] >= 1e-2
        stopped += status == 1
    worst = max((max(r[2]) for r in results if r[2]), default=0.0)
    print(f"runs that keep a step at or above 1e-2: {above} (a step 0: {above0}); "
          f"runs that stop with status 1: {stopped}; largest error of a kept step: {worst:.2e}")
    print()


COST_MESHES = [("squares, jittered 0.2", ["1", "0", "--jitter", "0.2"]),
               ("4:1, jittered 0.2", ["4", "0", "--jitter", "0.2"]),
               ("5:1", ["5", "0"])]


def cost(work):
    rows = {}
    for m, (label, options) in enumerate(COST_MESHES):
        # Every build solves the mesh of the last build's generator.
        for b, build in enumerate(builds):
            folder = os.path.join(work, f"cost{m}-{b}")
            os.makedirs(folder)
            benchrun.run([os.path.join(builds[-1], "bin", "quarn_make_mesh"), "slender-bar"] + options[:2] + ["patch"] +
                         options[2:] + ["--cells", "128x128"], folder)
        for _ in range(args.repeat):
            for b, build in enumerate(builds):
                folder = os.path.join(work, f"cost{m}-{b}")
                out = os.path.join(folder, "patch.out")
                if os.path.exists(out):
                    os.remove(out)
                env = dict(os.environ, QUARN_REFINE="/bin/false")
                _, _, seconds, peak = benchrun.run([os.path.join(build, "bin", args.program), "patch.in"], folder,
                                                   env=env)
                errors = step_errors(out) if os.path.exists(out) else []
                best, most, _ = rows.get((m, b), (float("inf"), 0.0, None))
                rows[(m, b)] = (min(best, seconds), max(most, peak), errors[0] if errors else None)
    print(f"{args.program}, one pass on 128 x 128 cells (16,641 nodes), best of {args.repeat}:")
    print(f"{'cells':<24} {'build':<40} {'time':>8} {'peak':>10} {'error':>9}")
    for m, (label, _) in enumerate(COST_MESHES):
        for b, build in enumerate(builds):
            seconds, peak, error = rows[(m, b)]
            shown = f"{error:.2e}" if error is not None else "refused"
            print(f"{label:<24} {build[-40:]:<40} {seconds:7.2f}s {peak:7.0f} MiB {shown:>9}")


def main(work):
    for b, build in enumerate(builds):
        if args.sweep:
            sweep(os.path.join(work, f"sweep{b}"), build)
    if args.cost:
        cost(work)


benchrun.in_work_folder(args.keep, main)
