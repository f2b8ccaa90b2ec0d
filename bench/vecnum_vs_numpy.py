#!/usr/bin/python3
"""The vector kernels of zelk beside the same operations in NumPy, in one run.

Usage: /usr/bin/python3 bench/vecnum_vs_numpy.py build-bench/vecnum_bench [repetitions]
(Debian's Python, which python3-numpy serves)

Runs the zelk benchmark with the given repetitions, times the NumPy forms as
many times on the same sizes, and prints for each kernel and size the minimum
and median times of both and their ratios (zelk / NumPy: below 1 zelk is
faster). Both sides run on one core: the vector kernels and these NumPy
functions are sequential.
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np


def numpy_forms(n):
    rng = np.random.default_rng(80)
    pos = rng.uniform(0, 100, n)
    sym = rng.uniform(-1, 1, n)
    bounds = np.linspace(-1, 1, 101)
    idx = rng.integers(0, n, n)
    t = np.arange(n) * 1e-3
    z = np.cos(t) + 1j * np.sin(t)
    h = 1e-3

    def simpson(y):
        m = (len(y) - 1) // 2 * 2
        return h / 3 * (y[0] + 4 * y[1:m:2].sum() + 2 * y[2:m:2].sum() + y[m])

    work = pos.copy()
    return {
        "BM_sqrt_new": lambda: np.sqrt(pos),
        "BM_sqrt_inplace": lambda: np.sqrt(work, out=work),
        "BM_exp_new": lambda: np.exp(sym),
        "BM_sum": lambda: sym.sum(),
        "BM_sum_kahan": lambda: sym.sum(),  # NumPy has no compensated sum: its pairwise sum
        "BM_qsort_index": lambda: np.argsort(sym, kind="quicksort"),
        "BM_histogram": lambda: np.histogram(sym, bounds),
        "BM_extract_indices": lambda: sym[idx],
        "BM_simpson": lambda: simpson(sym),
        "BM_abs_complex": lambda: np.abs(z),
    }


def time_numpy(name, n, reps):
    f = numpy_forms(n)[name]
    f()
    times = []
    for _ in range(reps):
        t0 = time.perf_counter()
        f()
        times.append((time.perf_counter() - t0) * 1e3)
    return times


def main():
    exe = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = subprocess.run([exe, f"--benchmark_repetitions={reps}", "--benchmark_format=json",
                          "--benchmark_report_aggregates_only=false"],
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name, size = b["run_name"].split("/")
        runs.setdefault((name, int(size)), []).append(b["real_time"])
    print(f"load: {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; times in ms, {reps} repetitions")
    print(f"{'kernel':22} {'n':>9} {'zelk min':>9} {'numpy min':>9} {'ratio':>6} "
          f"{'zelk med':>9} {'numpy med':>9} {'ratio':>6}")
    for (name, n), zt in runs.items():
        nt = time_numpy(name, n, reps)
        zmin, nmin = min(zt), min(nt)
        zmed, nmed = statistics.median(zt), statistics.median(nt)
        print(f"{name:22} {n:>9} {zmin:9.2f} {nmin:9.2f} {zmin / nmin:6.2f} {zmed:9.2f} {nmed:9.2f} "
              f"{zmed / nmed:6.2f}")


if __name__ == "__main__":
    main()
