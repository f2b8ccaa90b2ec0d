#!/usr/bin/python3
"""The vector kernels of zelk beside the same operations in NumPy, in one run.

Usage: /usr/bin/python3 bench/vecnum_vs_numpy.py BUILD/bench/vecnum_driver [PAIRS] [REPS] [KERNEL,...]
(Debian's Python, which python3-numpy serves)

The multiprecision and exact kernels (MPFR sine at 64 digits, a GMP rational
vector times 3/7) have no NumPy form: each runs beside the same loop written
directly on MPFR or GMP in the driver (kernel name + "_direct"), on 10^6
elements, the direct MPFR loop split over as many threads as zelk may use.

For each kernel, size (10^6 and 10^7 doubles) and core count (1 and 8, by
pinning both processes to the first processors, zelk with as many workers,
and all), runs PAIRS pairs of processes, zelk
and NumPy in turn (the order alternating). Each process makes the same inputs
(a formula both sides compute bit for bit), runs the kernel once (first run),
then REPS times, making and freeing the result each time, and reports its
times, a check value of the result and its peak resident memory.

The ratio zelk / NumPy (below 1 zelk is faster) is taken pair by pair on the
median repeated time and on the first run; the table gives the median ratio
with the smallest and largest of the pairs, the median times, the peak memory
of each side and whether the check values agree.
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np

SIZES = (1_000_000, 10_000_000)
# processors of a row: one, eight (zelk with eight workers) and all, or the
# list ZELK_BENCH_CORES gives ("1,8")
CORES = tuple(int(c) for c in os.environ.get(
    "ZELK_BENCH_CORES", ",".join(str(c) for c in sorted({1, min(8, os.cpu_count()), os.cpu_count()}))).split(","))
# kernel: (lo, hi, relative tolerance of the check value)
KERNELS = {
    "sqrt": (0, 100, 1e-12),
    "sqrt_inplace": (0, 100, 1e-12),
    "exp": (-1, 1, 1e-12),
    "sin": (-10, 10, 1e-12),
    "log": (0.001, 100, 1e-12),
    "vw_plus3": (-1, 1, 1e-12),
    "sum": (-1, 1, 1e-9),
    "sum_kahan": (-1, 1, 1e-9),
    "argsort": (-1, 1, 0),
    "histogram": (-1, 1, 0),
    "take": (-1, 1, 1e-9),
    "simpson": (-1, 1, 1e-9),
    "add_const": (-1, 1, 1e-9),
    "pow_base": (-1, 1, 1e-9),
    "zmul_const": (-1, 1, 1e-9),
    "vv_add": (-1, 1, 1e-12),
    "vv_mul": (-1, 1, 1e-12),
    "vv_div": (-1, 1, 1e-12),
    "vv_pow": (0, 2, 1e-12),
    "vv_mod": (-10, 10, 1e-12),
    "vv_atan2": (-1, 1, 1e-12),
    "neg": (-1, 1, 0),
    "accum": (-1, 1, 0),
    "reverse": (-1, 1, 1e-9),
    "fac": (0, 20, 1e-12),
    "select": (-1, 1, 1e-12),
    "permute": (-1, 1, 1e-9),
    "slice": (-1, 1, 1e-12),
    "copyto_sint": (-1e6, 1e6, 0),
}
# kernel: (its direct twin in the driver, size, relative tolerance)
MP_KERNELS = {
    "mpfr_sin": ("mpfr_sin_direct", 1_000_000, 0),
    "ratmp_mul": ("ratmp_mul_direct", 1_000_000, 0),
}


def inputs(n, lo, hi):
    bits = (np.arange(n, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15)) >> np.uint64(11)
    return lo + (hi - lo) * (bits.astype(np.float64) * 2.0**-53)


def total(x):
    """The plain sum in index order, as the driver checks its results."""
    return float(np.add.accumulate(x)[-1])


class Clock:
    """Times only the kernel and the freeing of its result, as the driver does."""

    def __init__(self):
        self.ms = 0.0

    def timed(self, f):
        t0 = time.perf_counter()
        r = f()
        self.ms += (time.perf_counter() - t0) * 1e3
        return r


def made(clock, f, check):
    """A kernel that makes a new array: timed, checked, then freed (timed)."""
    box = [clock.timed(f)]
    c = check(box[0])
    clock.timed(box.clear)
    return c


def numpy_kernel(name, n):
    lo, hi, _ = KERNELS[name]
    x = inputs(n, lo, hi)
    if name == "sqrt":
        return x, lambda clk: made(clk, lambda: np.sqrt(x), total)
    if name == "sqrt_inplace":
        return x, lambda clk: total(clk.timed(lambda: np.sqrt(x, out=x)))
    if name == "exp":
        return x, lambda clk: made(clk, lambda: np.exp(x), total)
    if name == "sin":
        return x, lambda clk: made(clk, lambda: np.sin(x), total)
    if name == "log":
        return x, lambda clk: made(clk, lambda: np.log(x), total)
    if name == "vw_plus3":
        w = inputs(n, 0.5, 2)
        return x, lambda clk: made(clk, lambda: x * w + 3, total)
    if name in ("sum", "sum_kahan"):  # NumPy has no compensated sum: its pairwise sum
        return x, lambda clk: float(clk.timed(x.sum))
    if name == "argsort":
        k = np.arange(0, n, n // 64 + 1)

        def check(idx):
            return float(np.sum((k + 1) * (idx[k] + 1).astype(np.float64))) + float(idx[n - 1] + 1)
        return x, lambda clk: made(clk, lambda: np.argsort(x, kind="quicksort"), check)
    if name == "histogram":
        bounds = -1 + np.arange(101) * 0.02
        weights = np.arange(1, 101)
        return x, lambda clk: made(clk, lambda: np.histogram(x, bounds)[0], lambda h: float(np.sum(weights * h)))
    if name == "take":
        pos = (np.arange(n, dtype=np.uint64) * np.uint64(7919)) % np.uint64(n)
        return x, lambda clk: made(clk, lambda: x[pos], total)
    if name == "add_const":
        return x, lambda clk: made(clk, lambda: x + 0.5, total)
    if name == "pow_base":
        return x, lambda clk: made(clk, lambda: np.power(2.0, x), total)
    if name == "zmul_const":
        z = x + 0.5j * x
        return x, lambda clk: made(clk, lambda: z * (0.5 + 0.25j), lambda r: total(r.real))
    w = inputs(n, 0.5, 2)  # the second operand of the operators between vectors
    binary = {"vv_add": np.add, "vv_mul": np.multiply, "vv_div": np.divide, "vv_pow": np.power,
              "vv_mod": np.fmod, "vv_atan2": np.arctan2}
    if name in binary:
        return x, lambda clk: made(clk, lambda: binary[name](x, w), total)
    if name == "neg":
        return x, lambda clk: made(clk, lambda: -x, total)
    if name == "accum":
        return x, lambda clk: made(clk, lambda: np.cumsum(x), total)
    if name == "reverse":
        return x, lambda clk: made(clk, lambda: x[::-1].copy(), total)
    if name == "fac":  # n! of the truncated elements; NumPy has no factorial of its own
        from scipy.special import gamma
        return x, lambda clk: made(clk, lambda: gamma(np.trunc(x) + 1), total)
    if name == "select":
        c = x > 0
        return x, lambda clk: made(clk, lambda: np.where(c, x, w), total)
    if name == "permute":
        pos = (np.arange(n, dtype=np.uint64) * np.uint64(7919)) % np.uint64(n)
        return x, lambda clk: made(clk, lambda: x[pos], total)
    if name == "slice":
        return x, lambda clk: made(clk, lambda: x[1::3].copy(), total)
    if name == "copyto_sint":
        return x, lambda clk: made(clk, lambda: x.astype(np.int32), lambda a: float(a.sum(dtype=np.int64)))
    if name == "simpson":
        h = 1e-3

        def simpson():
            m = (len(x) - 1) // 2 * 2
            return h / 3 * (x[0] + 4 * x[1:m:2].sum() + 2 * x[2:m:2].sum() + x[m])
        return x, lambda clk: float(clk.timed(simpson))
    raise ValueError(name)


def numpy_child(name, n, reps):
    lo, hi, _ = KERNELS[name]
    x, run = numpy_kernel(name, n)
    first = Clock()
    check = run(first)
    times = []
    for _ in range(reps):
        if name == "sqrt_inplace":
            x[:] = inputs(n, lo, hi)
        clk = Clock()
        check = run(clk)
        times.append(clk.ms)
    import resource
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first.ms, "times_ms": times, "check": check, "peak_kb": peak}))


def repeat_and_report(once, reps):
    """A child's rows: once() gives (check, ms); the first run apart, then reps
    more, printed with the process's peak as the parent reads them."""
    import resource
    check, first = once()
    times = []
    for _ in range(reps):
        check, ms = once()
        times.append(ms)
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first, "times_ms": times, "check": check, "peak_kb": peak}))


# the first processor of the pinned rows (ZELK_BENCH_FIRSTCORE, 0 without it)
FIRST_CORE = int(os.environ.get("ZELK_BENCH_FIRSTCORE", "0"))


def run_process(cmd, cores):
    """cmd on cores processors from FIRST_CORE (all: no pinning), zelk with as
    many workers."""
    if cores + FIRST_CORE <= os.cpu_count() and (cores < os.cpu_count()):
        cmd = ["taskset", "-c", f"{FIRST_CORE}-{FIRST_CORE + cores - 1}"] + cmd
    env = dict(os.environ, OMP_NUM_THREADS=str(cores), ZELK_CPUS=str(cores))
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    return json.loads(out.strip().splitlines()[-1])


def agree(a, b, tol):
    if tol == 0:
        return a == b
    return abs(a - b) <= tol * max(abs(a), abs(b), 1.0)


def spread(xs):
    return f"{statistics.median(xs):5.2f} [{min(xs):.2f}-{max(xs):.2f}]"


def paired(zcmd, ncmd, pairs, cores, tol):
    """PAIRS pairs of the two commands, the order alternating: the figures of a row."""
    ratios, firsts, zt, nt, zpeak, npeak, same = [], [], [], [], [], [], True
    for p in range(pairs):
        if p % 2:
            nr, zr = run_process(ncmd, cores), run_process(zcmd, cores)
        else:
            zr, nr = run_process(zcmd, cores), run_process(ncmd, cores)
        zm, nm = statistics.median(zr["times_ms"]), statistics.median(nr["times_ms"])
        ratios.append(zm / nm)
        firsts.append(zr["first_ms"] / nr["first_ms"])
        zt.append(zm)
        nt.append(nm)
        zpeak.append(zr["peak_kb"])
        npeak.append(nr["peak_kb"])
        same = same and agree(zr["check"], nr["check"], tol)
    return (f"{spread(ratios):>17} {spread(firsts):>17} {statistics.median(zt):8.2f} {statistics.median(nt):8.2f} "
            f"{max(zpeak) / 1024:8.0f} {max(npeak) / 1024:7.0f} {'agree' if same else 'DIFFER'}")


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    only = sys.argv[4].split(",") if len(sys.argv) > 4 else None
    me = os.path.abspath(__file__)
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {pairs} pairs of processes, "
          f"{reps} repetitions each; times in ms, memory in MiB; ratio zelk/NumPy: median [min-max] of the pairs")
    print(f"{'kernel':13} {'n':>8} {'cores':>5} {'ratio':>17} {'first ratio':>17} {'zelk ms':>8} {'numpy ms':>8} "
          f"{'zelk MiB':>8} {'np MiB':>7} values")
    for name, (_, _, tol) in KERNELS.items():
        if only and name not in only:
            continue
        for n in SIZES:
            for cores in CORES:
                zcmd = [driver, name, str(n), str(reps)]
                ncmd = [sys.executable, me, "--child", name, str(n), str(reps)]
                print(f"{name:13} {n:>8} {cores:>5} {paired(zcmd, ncmd, pairs, cores, tol)}", flush=True)
    # the multiprecision and exact kinds: the peer is the direct loop
    for name, (twin, n, tol) in MP_KERNELS.items():
        if only and name not in only:
            continue
        for cores in CORES:
            zcmd = [driver, name, str(n), str(reps)]
            dcmd = [driver, twin, str(n), str(reps)]
            print(f"{name:13} {n:>8} {cores:>5} {paired(zcmd, dcmd, pairs, cores, tol)} (peer: direct loop)",
                  flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        numpy_child(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        main()
