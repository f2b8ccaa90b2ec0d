#!/usr/bin/python3
"""Products of two dense double leaves of zelk (mode POLPV, one variable)
beside NumPy's FFT convolution of the same coefficients, in one run.

Usage: /usr/bin/python3 bench/polyleaf_vs_numpy.py BUILD/bench/polyleaf_driver [PAIRS] [REPS] [CORE]
(Debian's Python, which python3-numpy serves)

For each size N (10^4 and 10^5 coefficients on each side) and shape (signed
fractions, fractions in [0, 1), integers below 1000), runs PAIRS pairs of
processes, zelk and NumPy in turn (the order alternating), both pinned to
processor CORE (default 2). Each process makes the same inputs (a formula both
sides compute bit for bit), multiplies once (first run), then REPS times,
making and freeing the result each time, and reports its times, the sum of the
result's cells in degree order, three of its cells and its peak resident
memory. NumPy's product is the usual one: rfft of both operands at the power
of two at least 2N - 1, their product, irfft, cut to 2N - 1 cells.

The ratio zelk / NumPy (below 1 zelk is faster) is taken pair by pair on the
median repeated time and on the first run; the table gives the median ratio
with the smallest and largest of the pairs, the median times, the peak memory
of each side, the load average, and the largest difference of the check
values relative to the largest of them (both sides round differently;
integers must agree exactly).
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np

SIZES = (10_000, 100_000)
SHAPES = ("signed", "positive", "integers")


def inputs(n, salt, shape):
    bits = ((np.arange(n, dtype=np.uint64) + np.uint64(salt)) * np.uint64(0x9E3779B97F4A7C15)) >> np.uint64(11)
    f = bits.astype(np.float64) * 2.0**-53
    if shape == "positive":
        return f
    if shape == "integers":
        return (1 + bits % np.uint64(1000)).astype(np.float64)
    return -1 + 2 * f


def numpy_child(n, reps, shape):
    import resource
    a, b = inputs(n, 0, shape), inputs(n, 12345, shape)
    m = 2 * n - 1
    size = 1 << (m - 1).bit_length()

    def once():
        t0 = time.perf_counter()
        c = np.fft.irfft(np.fft.rfft(a, size) * np.fft.rfft(b, size), size)[:m]
        if shape == "integers":
            c = np.rint(c)
        ms = (time.perf_counter() - t0) * 1e3
        check = (float(np.add.accumulate(c)[-1]), [float(c[0]), float(c[n - 1]), float(c[m - 1])])
        t1 = time.perf_counter()
        del c
        return check, ms + (time.perf_counter() - t1) * 1e3
    check, first = once()
    times = []
    for _ in range(reps):
        check, ms = once()
        times.append(ms)
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first, "times_ms": times, "check": check[0], "at": check[1], "peak_kb": peak}))


def run(cmd, core):
    out = subprocess.run(["taskset", "-c", str(core)] + cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--numpy":
        numpy_child(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
        return
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    core = int(sys.argv[4]) if len(sys.argv) > 4 else 2
    print(f"# load at start: {' '.join(f'{v:.2f}' for v in os.getloadavg())} on {os.cpu_count()} cores; "
          f"both sides on processor {core}")
    print("# ms: medians over the pairs; ratio zelk/NumPy: median [least greatest] over the pairs; peak: MB")
    print(f"{'N':>7} {'shape':>9} {'load':>5} | {'z first':>8} {'np first':>8} {'ratio':>18} | "
          f"{'z rep':>8} {'np rep':>8} {'ratio':>18} | {'z peak':>6} {'np peak':>7} | maxrel")
    for n in SIZES:
        for shape in SHAPES:
            zf, nf, zr, nr, rf, rr, zp, npk, rel = [], [], [], [], [], [], [], [], 0.0
            for p in range(pairs):
                sides = [("z", [driver, str(n), str(reps), shape]),
                         ("n", [sys.executable, os.path.abspath(__file__), "--numpy", str(n), str(reps), shape])]
                if p % 2:
                    sides.reverse()
                got = {k: run(cmd, core) for k, cmd in sides}
                z, m = got["z"], got["n"]
                zf.append(z["first_ms"]), nf.append(m["first_ms"])
                zr.append(statistics.median(z["times_ms"])), nr.append(statistics.median(m["times_ms"]))
                rf.append(zf[-1] / nf[-1]), rr.append(zr[-1] / nr[-1])
                zp.append(z["peak_kb"] / 1024), npk.append(m["peak_kb"] / 1024)
                # differences against the largest value reported: an exactly
                # zero cell is noise of the size of the rounding on NumPy's side
                scale = max(abs(v) for v in [m["check"]] + m["at"]) or 1.0
                for u, v in zip([z["check"]] + z["at"], [m["check"]] + m["at"]):
                    rel = max(rel, abs(u - v) / scale)
            load = os.getloadavg()[0]

            def ratio(r):
                return f"{statistics.median(r):.2f} [{min(r):.2f} {max(r):.2f}]"
            print(f"{n:>7} {shape:>9} {load:5.1f} | {statistics.median(zf):8.2f} {statistics.median(nf):8.2f} "
                  f"{ratio(rf):>18} | {statistics.median(zr):8.2f} {statistics.median(nr):8.2f} {ratio(rr):>18} | "
                  f"{statistics.median(zp):6.1f} {statistics.median(npk):7.1f} | {rel:.1e}")
    print(f"# load at end: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")


if __name__ == "__main__":
    main()
