"""What the bench scripts share: running one program of the suite and keeping or dropping
their work folder."""
import os
import struct
import sys
import tempfile
import time


def run(argv, work, merge_stderr=False):
    """Runs argv in the folder `work` without a shell, standard input from /dev/null.

    Returns its standard output (with standard error when merge_stderr), its exit status,
    its wall seconds and its peak resident MiB."""
    read_fd, write_fd = os.pipe()
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(work)
        os.close(read_fd)
        null = os.open(os.devnull, os.O_RDWR)
        os.dup2(null, 0)
        os.dup2(write_fd, 1)
        os.dup2(write_fd if merge_stderr else null, 2)
        os.execv(argv[0], argv)
    os.close(write_fd)
    with os.fdopen(read_fd) as out:
        text = out.read()
    _, status, usage = os.wait4(pid, 0)
    return text, status, time.perf_counter() - start, usage.ru_maxrss / 1024.0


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


def require(*programs):
    for program in programs:
        if not os.path.exists(program):
            sys.exit(f"no {program}")


def tip_uy(path, tip):
    """uy of node `tip` (0-based) in the first result block of a binary result file."""
    with open(path, "rb") as f:
        data = f.read()
    n, k, s, g = struct.unpack_from("<4i", data, 64)
    results = 64 + 16 + 20 * n + 24 * k + 16 * s + 28 * g
    return struct.unpack_from("<8d", data, results + 64 * tip)[1]
