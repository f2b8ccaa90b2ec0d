#!/usr/bin/python3
"""interpol beside NumPy's interp (linear) and SciPy's natural cubic spline.

Usage: /usr/bin/python3 bench/interpol_vs_scipy.py BUILD/bench/interpol_driver [PAIRS] [REPS]
(Debian's Python, which python3-numpy and python3-scipy serve)

Both sides interpolate the same table of N ascending abscissas (i + 0.4 u_i,
ordinates sin x) at the same M new abscissas in no order, made by a formula
both compute bit for bit: LINEAR against numpy.interp, SPLINE against
scipy.interpolate.CubicSpline(x, y, bc_type="natural") built and evaluated in
each run (interpol solves its spline in each call too). Each process runs once
(first run), then REPS times, making and freeing the result each time, and
reports its times, the sum of the values and its peak resident memory.

interpol runs on the calling thread; the rows on all cores show what a user
sees there. The ratio zelk / peer (below 1 zelk is faster) is taken pair by
pair on the median repeated time and on the first run; the table gives the
median ratio with the smallest and largest of the pairs.
"""
import json
import os
import resource
import sys
import time

import numpy as np

from vecnum_vs_numpy import paired

# method: (table size, new abscissas, relative tolerance of the check)
CASES = [("linear", 1000, 1_000_000, 1e-9), ("linear", 1_000_000, 1_000_000, 1e-9),
         ("spline", 1000, 1_000_000, 1e-10), ("spline", 1_000_000, 1_000_000, 1e-10)]


def fraction(i):
    bits = (i.astype(np.uint64) * np.uint64(0x9E3779B97F4A7C15)) >> np.uint64(11)
    return bits.astype(np.float64) * 2.0**-53


def child(method, n, m, reps):
    from scipy.interpolate import CubicSpline
    i = np.arange(n, dtype=np.uint64)
    x = i.astype(np.float64) + 0.4 * fraction(i)
    y = np.sin(x)
    t = -1 + (float(n) + 1) * fraction(np.arange(n, n + m, dtype=np.uint64))
    if method == "linear":
        # numpy.interp holds the end values outside the table; interpol goes on
        # with the end pieces: the abscissas outside take them as interpol does
        def f():
            r = np.interp(t, x, y)
            lo, hi = t < x[0], t > x[-1]
            r[lo] = y[0] + (t[lo] - x[0]) * (y[1] - y[0]) / (x[1] - x[0])
            r[hi] = y[-1] + (t[hi] - x[-1]) * (y[-1] - y[-2]) / (x[-1] - x[-2])
            return r
    else:
        def f():
            return CubicSpline(x, y, bc_type="natural")(t)
    times, check, first = [], 0.0, 0.0
    for rep in range(reps + 1):
        t0 = time.perf_counter()
        box = [f()]
        t1 = time.perf_counter()
        check = float(np.add.accumulate(box[0])[-1])
        t2 = time.perf_counter()
        box.clear()
        ms = ((t1 - t0) + (time.perf_counter() - t2)) * 1e3
        if rep:
            times.append(ms)
        else:
            first = ms
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first, "times_ms": times, "check": check, "peak_kb": peak, "cpu": 1}))


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    me = os.path.abspath(__file__)
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {pairs} pairs of processes, "
          f"{reps} repetitions each; times in ms, memory in MiB; ratio zelk/peer: median [min-max] of the pairs")
    print(f"{'method':7} {'n':>8} {'m':>8} {'cores':>5} {'ratio':>17} {'first ratio':>17} {'zelk ms':>8} {'peer ms':>8} "
          f"{'zelk MiB':>8} {'peer MiB':>7} values")
    for method, n, m, tol in CASES:
        for pin in (True, False):
            zcmd = [driver, method, str(n), str(m), str(reps)]
            pcmd = [sys.executable, me, "--child", method, str(n), str(m), str(reps)]
            print(f"{method:7} {n:>8} {m:>8} {'1' if pin else 'all':>5} {paired(zcmd, pcmd, pairs, pin, tol)}",
                  flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        child(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        main()
