#!/usr/bin/python3
"""Numerical text files of zelk beside NumPy's savetxt and loadtxt, in one run.

Usage: /usr/bin/python3 bench/filenum_vs_numpy.py BUILD/bench/filenum_driver [PAIRS] [REPS] [N]
(Debian's Python, which python3-numpy serves)

Both sides write one column of N doubles (k / 7 for k = 1 .. N, 10^7 by
default) in the same text, "%+.16E" and a tab per line, and read it back into
a vector of doubles. Each process writes (or, for reading, writes once untimed
and then reads) once, the first run, then REPS times; a read releases the
previous values as a script's read does. The files of both sides are checked
to be the same bytes. For each direction and core count (1, by pinning both
processes to one processor, and all), PAIRS pairs of processes run, zelk and
NumPy in turn, the order alternating; the ratio zelk / NumPy (below 1 zelk is
faster) is taken pair by pair, and the table gives its median with the
smallest and largest pair, the median times, each side's peak memory and
whether the sums of the values agree.
"""
import filecmp
import json
import os
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vecnum_vs_numpy import paired  # noqa: E402  the pairing and the table row


def numpy_child(what, n, reps, path):
    v = np.arange(1, n + 1, dtype=np.float64) / 7.0

    def write():
        np.savetxt(path, v, fmt="%+.16E\t")

    def read():
        return np.loadtxt(path, dtype=np.float64)

    def timed(f):
        t0 = time.perf_counter()
        r = f()
        return (time.perf_counter() - t0) * 1e3, r

    if what == "read":
        write()
    box = []
    first, r = timed(write if what == "write" else read)
    box.append(r)
    times = []
    for _ in range(reps):
        # the previous values released inside the timed read, as in zelk
        ms, r = timed(lambda: (box.clear(), read() if what == "read" else write())[1])
        box.append(r)
        times.append(ms)
    check = float(np.add.accumulate(box[-1] if what == "read" else v)[-1])
    import resource
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first, "times_ms": times, "check": check, "peak_kb": peak}))


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    n = int(sys.argv[4]) if len(sys.argv) > 4 else 10_000_000
    me = os.path.abspath(__file__)
    work = tempfile.mkdtemp(prefix="filenum_bench")
    zpath, npath = os.path.join(work, "z.dat"), os.path.join(work, "n.dat")
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {pairs} pairs of processes, "
          f"{reps} repetitions each; times in ms, memory in MiB; ratio zelk/NumPy: median [min-max] of the pairs")
    print(f"{'direction':9} {'n':>8} {'cores':>5} {'ratio':>17} {'first ratio':>17} {'zelk ms':>8} {'numpy ms':>8} "
          f"{'zelk MiB':>8} {'np MiB':>7} values")
    for what in ("write", "read"):
        for pin in (True, False):
            zcmd = [driver, what, str(n), str(reps), zpath]
            ncmd = [sys.executable, me, "--child", what, str(n), str(reps), npath]
            row = paired(zcmd, ncmd, pairs, pin, 1e-12)
            same = "same file" if filecmp.cmp(zpath, npath, shallow=False) else "FILES DIFFER"
            print(f"{what:9} {n:>8} {'1' if pin else 'all':>5} {row} {same}", flush=True)
    for p in (zpath, npath):
        os.remove(p)
    os.rmdir(work)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        numpy_child(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        main()
