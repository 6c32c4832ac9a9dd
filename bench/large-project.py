#!/usr/bin/env python3
"""Times the modeller's open, discretisation (Discrete domain) and save of the plate with a
hole with many extra seed nodes: 4,000, 40,000 and 400,000 by default, side by side in one
run, and the window's File > Open of a project of 1,450,000 seeds written in short lines
(56 MB).

Usage: bench/large-project.py [--seeds 4000,40000,400000] [--big 1450000] [--repeat 3]
                              [--no-window] [--keep DIR] [build folder]
       (default: build/release; run `make release` first). Not a test.

`quarn_large_project_bench generate` writes each project from the bundled plate: the seeds
on a jittered grid inside it, away from its edges and its hole, of weight and effect radius
the grid's spacing (about one mesh node a seed), as the document's writer writes them (about
116 bytes a seed); the big one in short lines of its own (about 39 bytes a seed).

Model level (no window): `quarn_large_project_bench time` opens each project in a fresh
document, discretises it and saves it (project, mesh and analysis files) into a fresh
folder, --repeat times; printed are the best wall-clock seconds of each step. The mesher
refuses a mesh of more than 200,000 nodes (CDomain::kMaxMeshNodes) before the refinement
pass that would pass it; each project is therefore discretised twice: with that limit, as
the window does, and with the limit lifted, which measures the whole mesher.

Window: Brisel under its own Xvfb with openbox, maximised as for a user, driven by the test
harness: File > Open of the project (the chooser answered by the harness), Discrete domain,
Save project into a fresh folder. Each step's time runs from the harness's state dump
before it to the one after it, which the harness writes once the program has handled the
step and fallen idle (model tree and drawing updated). Needs Xvfb and openbox; --no-window
leaves it out.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

import benchrun

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("--seeds", default="4000,40000,400000")
parser.add_argument("--big", type=int, default=1450000)
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--no-window", action="store_true")
parser.add_argument("--keep", metavar="DIR")
parser.add_argument("build", nargs="?", default=os.path.join(top, "build", "release"))
args = parser.parse_args()
bin_dir = os.path.join(os.path.abspath(args.build), "bin")
driver = os.path.join(bin_dir, "quarn_large_project_bench")
brisel = os.path.join(bin_dir, "Brisel")
benchrun.require(driver)
window = not args.no_window
if window:
    benchrun.require(brisel)
    for server in ("Xvfb", "openbox"):
        if not shutil.which(server):
            sys.exit(f"large-project.py: no {server}: install it or give --no-window")
plate = os.path.join(top, "examples", "plate-with-hole", "plate.proj")
counts = [int(n) for n in args.seeds.split(",")]

# Command ids of the modeller's menus.
FILE_OPEN, DISCRETE_DOMAIN, SAVE_PROJECT = 57601, 32821, 32852
LIFTED = 100000000


def generate(work, seeds, compact=False):
    folder = os.path.join(work, f"{'c' if compact else 's'}{seeds}")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "plate.proj")
    argv = [driver, "generate", plate, str(seeds), path] + (["compact"] if compact else [])
    text, status, _, _ = benchrun.run(argv, work, merge_stderr=True)
    if status != 0:
        sys.exit(f"generate failed: {text}")
    return path


def model_level(path, limit):
    """The figures of the driver's line: seconds, counts."""
    text, status, _, peak = benchrun.run([driver, "time", path, str(limit), str(args.repeat)],
                                         os.path.dirname(path), merge_stderr=True)
    line = [l for l in text.splitlines() if l.startswith("seeds ")]
    if not line:
        sys.exit(f"time failed: {text}")
    words = line[0].split()
    found = {words[i]: words[i + 1] for i in range(0, len(words) - 1, 2) if not words[i][0].isdigit()}
    found["peak"] = peak
    return found


class Display:
    """Xvfb on a display of its own, with openbox on it."""

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1200x24",
                                        "-nolisten", "tcp"], pass_fds=[write_fd],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                sys.exit("Xvfb did not come up")
            number += chunk
        os.close(read_fd)
        self.name = ":" + number.decode().strip()
        env = dict(os.environ, DISPLAY=self.name)
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        return self

    def __exit__(self, *exc):
        for child in (self.manager, self.server):
            child.terminate()
            child.wait()


def in_window(display, path, work, steps_wanted):
    """Seconds of each step in the window: open, and discretise and save when asked."""
    folder = os.path.join(work, "window-" + os.path.basename(os.path.dirname(path)))
    os.makedirs(os.path.join(folder, "home"), exist_ok=True)
    dumps = [os.path.join(folder, f"state{i}.txt") for i in range(4)]
    steps = ["dump:" + dumps[0], "file:" + path, f"post:{FILE_OPEN}", "dump:" + dumps[1]]
    if steps_wanted > 1:
        steps += [f"post:{DISCRETE_DOMAIN}", "dump:" + dumps[2],
                  "file:" + os.path.join(folder, "plate.proj"), f"post:{SAVE_PROJECT}", "dump:" + dumps[3]]
    argv = [brisel]
    for step in steps:
        argv += ["--step", step]
    home = os.path.join(folder, "home")
    env = dict(os.environ, DISPLAY=display.name, LIBGL_ALWAYS_SOFTWARE="1", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local"))
    text, status, _, peak = benchrun.run(argv, folder, merge_stderr=True, env=env)
    done = [d for d in dumps if os.path.exists(d)]
    if status != 0 or len(done) < (4 if steps_wanted > 1 else 2):
        sys.exit(f"Brisel failed ({status}): {text}")
    stamps = [os.stat(d).st_mtime_ns / 1e9 for d in done]
    model = [l for l in open(done[-1]).read().splitlines() if l.startswith("doc.model=")]
    return [b - a for a, b in zip(stamps, stamps[1:])], peak, model[0] if model else ""


def body(work):
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]}")
    paths = [generate(work, n) for n in counts]
    rows = []
    for n, path in zip(counts, paths):
        mb = os.path.getsize(path) / 1e6
        held = model_level(path, 0)
        lifted = model_level(path, LIFTED)
        rows.append((n, mb, held, lifted))
    print(f"\nmodel level, best of {args.repeat} (seconds):")
    print(f"{'seeds':>9} {'MB':>6} {'open':>7} {'discretise':>10} {'':>9} {'lifted':>8} {'nodes':>8} {'save':>7}"
          f" {'peak MiB':>8}")
    for n, mb, held, lifted in rows:
        refused = "meshed" if held["meshed"] == "1" else "refused"
        print(f"{n:>9,} {mb:>6.1f} {float(held['open']):>7.3f} {float(held['discretise']):>10.3f} {refused:>9}"
              f" {float(lifted['discretise']):>8.3f} {int(lifted['nodes']):>8,} {float(lifted['save']):>7.3f}"
              f" {lifted['peak']:>8.0f}")
    for (n0, _, h0, l0), (n1, _, h1, l1) in zip(rows, rows[1:]):
        ratio = lambda key, a, b: float(b[key]) / max(float(a[key]), 1e-9)
        print(f"  {n0:,} -> {n1:,}: open x{ratio('open', h0, h1):.1f}, discretise (lifted) "
              f"x{ratio('discretise', l0, l1):.1f}, save (lifted) x{ratio('save', l0, l1):.1f}")

    if window:
        big = generate(work, args.big, compact=True)
        print("\nwindow (seconds, one run each):")
        print(f"{'seeds':>9} {'MB':>6} {'open':>7} {'discretise':>10} {'save':>7} {'peak MiB':>8}  model")
        with Display() as display:
            for n, path in zip(counts, paths):
                times, peak, model = in_window(display, path, work, 3)
                print(f"{n:>9,} {os.path.getsize(path) / 1e6:>6.1f} {times[0]:>7.3f} {times[1]:>10.3f}"
                      f" {times[2]:>7.3f} {peak:>8.0f}  {model}")
            times, peak, model = in_window(display, big, work, 1)
            print(f"{args.big:>9,} {os.path.getsize(big) / 1e6:>6.1f} {times[0]:>7.3f} {'':>10} {'':>7}"
                  f" {peak:>8.0f}  {model} (short lines, open only)")
    with open("/proc/loadavg") as f:
        print(f"load average at the end: {f.read().split()[0]}")


benchrun.in_work_folder(args.keep, body)
