#!/usr/bin/env python3
"""Times the adaptive edge-smoothed program QuarnAppESFEM.

1. One step (a ".pa" file with MaxRefinementSteps 1) against QuarnAppFEM on the same
   cantilever meshes (quarn_make_mesh cantilever <ny> <base> --nodal-forces) of about 10,000
   and 40,000 nodes: best wall time of --repeat runs, peak resident memory, tip deflection at
   (48, 6) against the exact -8.9000E-03.
2. The adaptive run on the bundled plate with a hole with a ".pa" that asks for --steps steps
   (allowable error 0): per step the nodes, the estimated relative error eta and the wall time
   of the step, and the time spent in `refine` (run through a timing wrapper named by
   QUARN_REFINE).

Usage: bench/adaptive.py [--repeat N] [--sizes 50,100] [--steps 5] [--keep DIR] [build folder]
       (default: build/release; run `make release` first). Not a test.
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import time

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--sizes", default="50,100")
parser.add_argument("--steps", type=int, default=5)
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
make_mesh = os.path.join(bin_dir, "quarn_make_mesh")
fem = os.path.join(bin_dir, "QuarnAppFEM")
esfem = os.path.join(bin_dir, "QuarnAppESFEM")
refine = os.path.join(bin_dir, "refine")
benchrun.require(make_mesh, fem, esfem, refine)
stdbuf = shutil.which("stdbuf")
EXACT_TIP = -0.0089


def write_pa(path, allowable_error, steps):
    with open(path, "w") as f:
        f.write("0.1\n0\n0.5\n1.0\n%r\n%d\n" % (allowable_error, steps))


def one_step(work):
    print("One step against the finite elements")
    print(f"{'nodes':>8} {'program':<14} {'wall s':>8} {'MiB':>7} {'tip uy':>12} {'vs exact %':>10}")
    for ny in [int(s) for s in args.sizes.split(",")]:
        base = f"beam{ny}"
        info = subprocess.run([make_mesh, "cantilever", str(ny), base, "--nodal-forces"], cwd=work, check=True,
                              capture_output=True, text=True).stdout.split()
        nodes = int(info[1])
        write_pa(os.path.join(work, base + ".pa"), 0.02, 1)
        tip = 4 * ny + (4 * ny + 1) * (ny // 2)
        for program, suffix in ((fem, "FEM.out"), (esfem, ".out")):
            best = (float("inf"), 0.0)
            for _ in range(args.repeat):
                text, status, wall, peak = benchrun.run([program, base + ".in"], work)
                if status != 0:
                    sys.exit(f"{program} {base}.in failed with status {status}:\n{text[-2000:]}")
                best = min(best, (wall, peak))
            uy = benchrun.tip_uy(os.path.join(work, base + suffix), tip)
            print(f"{nodes:>8} {os.path.basename(program):<14} {best[0]:>8.3f} {best[1]:>7.0f} {uy:>12.5e} "
                  f"{100.0 * (uy / EXACT_TIP - 1.0):>10.3f}", flush=True)


def adaptive_plate(work):
    print(f"\nAdaptive plate with a hole, {args.steps} steps")
    for name in ("plate.tem", "plate.in"):
        shutil.copyfile(os.path.join(top, "examples", "plate-with-hole", name), os.path.join(work, name))
    write_pa(os.path.join(work, "plate.pa"), 0.0, args.steps)
    # The wrapper runs the real refiner and appends its wall seconds to a file.
    times = os.path.join(work, "refine.times")
    wrapper = os.path.join(work, "timed-refine")
    with open(wrapper, "w") as f:
        f.write("#!%s\nimport subprocess, sys, time\nt = time.perf_counter()\n"
                "r = subprocess.call([%r] + sys.argv[1:])\n"
                "open(%r, 'a').write('%%f\\n' %% (time.perf_counter() - t))\nsys.exit(r)\n"
                % (sys.executable, refine, times))
    os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IEXEC)
    env = dict(os.environ, QUARN_REFINE=wrapper)
    start = time.perf_counter()
    # Line-buffered, so that each line arrives when the program prints it.
    argv = ([stdbuf, "-oL"] if stdbuf else []) + [esfem, "plate.in"]
    proc = subprocess.Popen(argv, cwd=work, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, text=True)
    steps, last = [], start
    nodes = None
    with open(os.path.join(work, "plate.tem")) as f:
        nodes = int(f.readline().split()[0])
    for line in proc.stdout:
        now = time.perf_counter()
        if line.startswith("Refinement step:"):
            if steps:
                steps[-1]["wall"] = now - last
            last = now
            steps.append({"step": int(line.split()[2]), "nodes": nodes})
        elif "Block relative error:" in line:
            steps[-1]["eta"] = float(line.split()[-1])
        elif line.startswith("New mesh has"):
            nodes = int(line.split()[3])
        elif line.startswith("Refinement process is stopped"):
            steps[-1]["wall"] = now - last
            print(line.rstrip())
    status = proc.wait()
    total = time.perf_counter() - start
    if status != 0:
        sys.exit(f"QuarnAppESFEM plate.in failed with status {status}")
    refine_times = [float(t) for t in open(times).read().split()] if os.path.exists(times) else []
    print(f"{'step':>4} {'nodes':>7} {'eta':>12} {'step wall s':>11} {'of it refine s':>14}")
    for i, s in enumerate(steps):
        r = refine_times[i] if i < len(refine_times) else 0.0
        print(f"{s['step']:>4} {s['nodes']:>7} {s.get('eta', float('nan')):>12.5e} {s.get('wall', 0.0):>11.3f} "
              f"{r:>14.3f}")
    print(f"whole run {total:.3f} s, refine {sum(refine_times):.3f} s")


def bench(work):
    one_step(work)
    adaptive_plate(work)


benchrun.in_work_folder(args.keep, bench)
