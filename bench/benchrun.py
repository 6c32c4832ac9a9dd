"""What the bench scripts share: running one program of the suite and keeping or dropping
their work folder."""
import os
import shutil
import struct
import sys
import tempfile
import time

# The binary result file each solver program writes beside base.in: base + suffix.
RESULT_SUFFIX = {"QuarnAppFEM": "FEM.out", "QuarnAppESFEM": ".out", "QuarnAppNSFEM": "NSFEM.out",
                 "QuarnAppESPIM": "ESPIM.out", "QuarnAppNSPIM": "NSPIM.out", "QuarnAppESRPIM": "ESRPIM.out",
                 "QuarnAppEFGold": ".out", "QuarnAppEFGNew": ".out"}


def _start(argv, work, merge_stderr, env):
    """Forks and runs argv in `work`, standard input from /dev/null; returns the child's pid
    and the read end of its standard output."""
    read_fd, write_fd = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.chdir(work)
        os.close(read_fd)
        null = os.open(os.devnull, os.O_RDWR)
        os.dup2(null, 0)
        os.dup2(write_fd, 1)
        os.dup2(write_fd if merge_stderr else null, 2)
        try:
            os.execve(argv[0], argv, os.environ if env is None else env)
        finally:
            os._exit(127)
    os.close(write_fd)
    return pid, read_fd


def run(argv, work, merge_stderr=False, env=None):
    """Runs argv in the folder `work` without a shell, standard input from /dev/null, in the
    environment `env` when given.

    Returns its standard output (with standard error when merge_stderr), its exit status,
    its wall seconds and its peak resident MiB."""
    start = time.perf_counter()
    pid, read_fd = _start(argv, work, merge_stderr, env)
    with os.fdopen(read_fd) as out:
        text = out.read()
    _, status, usage = os.wait4(pid, 0)
    return text, status, time.perf_counter() - start, usage.ru_maxrss / 1024.0


def run_stamped(argv, work, env=None):
    """As run, but standard output comes as a list of (seconds from the start, text) in the
    pieces it arrived in: a piece ends at a newline or where the program flushed a part of a
    line. The program must flush what it prints (run it through line_buffered). The peak is
    the largest of the program and the children it waited for."""
    start = time.perf_counter()
    pid, read_fd = _start(argv, work, False, env)
    pieces = []
    while True:
        chunk = os.read(read_fd, 65536)
        if not chunk:
            break
        now = time.perf_counter() - start
        pieces.extend((now, text) for text in chunk.decode(errors="replace").splitlines(keepends=True))
    os.close(read_fd)
    _, status, usage = os.wait4(pid, 0)
    return pieces, status, time.perf_counter() - start, usage.ru_maxrss / 1024.0


def line_buffered(argv):
    """argv run through `stdbuf -oL` when it is installed, so that lines arrive when printed."""
    stdbuf = shutil.which("stdbuf")
    return ([stdbuf, "-oL"] if stdbuf else []) + list(argv)


def figures(text):
    """The "key value" lines of a program's output as a dictionary."""
    found = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        found[key] = value
    return found


def in_work_folder(keep, body):
    """Calls body(folder): in `keep` (created when missing) when given, else in a temporary
    folder removed afterwards."""
    if keep:
        os.makedirs(keep, exist_ok=True)
        body(os.path.abspath(keep))
    else:
        with tempfile.TemporaryDirectory() as work:
            body(work)


def program_list(text, script):
    """The solver programs of a comma list, in its order; ends the script, named `script`,
    at a name that is none of them."""
    programs = [p for p in text.split(",") if p]
    for p in programs:
        if p not in RESULT_SUFFIX:
            sys.exit(f"{script}: no program {p}; the programs are {', '.join(RESULT_SUFFIX)}")
    return programs


def require(*programs):
    """Ends the script, naming what is missing, unless every program is there to run."""
    for program in programs:
        if not os.access(program, os.X_OK):
            sys.exit(f"{os.path.basename(sys.argv[0])}: no {program}: run `make release` first")


def tip_uy(path, tip):
    """uy of node `tip` (0-based) in the first result block of a binary result file."""
    with open(path, "rb") as f:
        data = f.read()
    n, k, s, g = struct.unpack_from("<4i", data, 64)
    results = 64 + 16 + 20 * n + 24 * k + 16 * s + 28 * g
    return struct.unpack_from("<8d", data, results + 64 * tip)[1]


def result_steps(path):
    """The steps of an adaptive run's binary result file: for each, its node, cell, segment
    and point counts, the node coordinates and the nodal ux and uy. Exits when the file is not the
    sum of the steps its header counts (offset 20)."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<i", data, 20)[0]
    steps, at = [], 64
    for _ in range(count):
        n, k, s, g = struct.unpack_from("<4i", data, at)
        at += 16
        xy = [struct.unpack_from("<2d", data, at + 20 * i + 4) for i in range(n)]
        results = at + 20 * n + 24 * k + 16 * s + 28 * g
        u = [struct.unpack_from("<2d", data, results + 64 * i) for i in range(n)]
        steps.append({"nodes": n, "cells": k, "segments": s, "points": g, "xy": xy,
                      "ux": [v[0] for v in u], "uy": [v[1] for v in u]})
        at = results + 64 * n + 108 * g
    if at != len(data):
        sys.exit(f"{path}: {len(data)} bytes, its {count} steps take {at}")
    return steps


def printed_energy(text):
    """The first block energy printed, and the number of significant digits it was printed with."""
    for line in text.splitlines():
        if "Block energy:" in line and "error" not in line:
            figure = line.split(":", 1)[1].strip()
            mantissa = figure.lower().split("e")[0].replace("-", "").replace(".", "")
            return float(figure), len(mantissa)
    return None, 0


def first_pass(path, program):
    """Nodal (ux, uy) of the first step of a binary result file, and its energy (None where
    the integration points are no whole number a cell): the nodal
    energy densities times a third of the area of the cells round each node (QuarnAppNSFEM),
    or the integration points' densities times their share of their cell (the others that
    store points)."""
    with open(path, "rb") as f:
        data = f.read()
    n, k, s, g = struct.unpack_from("<4i", data, 64)
    at = 80
    xy = [struct.unpack_from("<2d", data, at + 20 * i + 4) for i in range(n)]
    at += 20 * n
    cells = [struct.unpack_from("<3i", data, at + 24 * c) for c in range(k)]
    at += 24 * k + 16 * s + 28 * g
    u = [struct.unpack_from("<2d", data, at + 64 * i) for i in range(n)]
    areas = []
    for a, b, c in cells:
        (xa, ya), (xb, yb), (xc, yc) = xy[a], xy[b], xy[c]
        areas.append(abs(0.5 * ((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya))))

    def density(v):  # exx, eyy, gxy, sxx, syy, sxy
        return abs(0.5 * (v[0] * v[3] + v[1] * v[4] + v[2] * v[5]))

    if program == "QuarnAppNSFEM":
        share = [0.0] * n
        for cell, a in zip(cells, areas):
            for v in cell:
                share[v] += a / 3.0
        return u, sum(density(struct.unpack_from("<8d", data, at + 64 * i)[2:]) * share[i] for i in range(n))
    at += 64 * n
    per_cell = g // k if k else 0
    if per_cell < 1 or per_cell * k != g:
        return u, None
    return u, sum(density(struct.unpack_from("<13d", data, at + 108 * p + 4)[2:8]) * areas[p // per_cell] / per_cell
                  for p in range(g))


def first_pass_energy(bin_dir, program, folder, base, refiner):
    """The energy of the program's first pass on base.in in `folder` (the adaptive programs
    stopped after it by `refiner`, one that fails): the printed block energy where it has eight
    digits or more, else summed from the result file (first_pass). None when the run printed
    no energy or left no such file; the console text with it."""
    env = dict(os.environ, QUARN_REFINE=refiner)
    text, _, _, _ = run([os.path.join(bin_dir, program), base + ".in"], folder, True, env)
    energy, digits = printed_energy(text)
    if energy is None or digits >= 8:
        return energy, text
    try:
        return first_pass(os.path.join(folder, base + RESULT_SUFFIX[program]), program)[1], text
    except (OSError, struct.error):
        return None, text
