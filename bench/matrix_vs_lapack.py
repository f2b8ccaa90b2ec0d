#!/usr/bin/python3
"""zelk's matrix operations beside NumPy's on the same BLAS and LAPACK, in one run.

Usage: ZELKDIR=BUILD /usr/bin/python3 bench/matrix_vs_lapack.py BENCHBUILD/matrix_driver [PAIRS] [REPS] [N] [OP,...]
(ZELKDIR: a build tree with its share/ staged, for the message catalogues;
Debian's Python, which python3-numpy serves)

The operations on an n x n matrix of doubles (default n = 1000): its
determinant, inverse and eigenvalues, of an array of numbers and of an array
of vectors (the matrix's columns), and the products m . m of both, real and
complex; and "lit", a script of twenty products of the matrix written as a
literal (NumPy: the same literal as Python source, evaluated).
NumPy runs A @ A, inv, det and eigvals on the same numbers. Both sides call
OpenBLAS: zelk loads libopenblas.so.0, NumPy its libblas.so.3 and
liblapack.so.3, which Debian's alternatives point to OpenBLAS's (the script
says which NumPy loaded). The determinant is also timed beside dgetrf called
directly on a column-major block (the peer "direct").

For each operation and core count (1 and all, or those ZELK_BENCH_CORES lists:
both processes pinned to the first processors, OpenBLAS told as many threads
and zelk's _cpu as many) runs PAIRS
pairs of processes, zelk and the peer in turn (the order alternating). Each
process fills the same numbers (zelk as a script's array, NumPy as an
ndarray), runs the operation once (first run) and REPS times, making and
freeing the result each time. The ratio zelk / peer (below 1 zelk is faster) is
taken pair by pair on the median repeated time and on the first run; the
table gives the median ratio with the smallest and largest of the pairs, the
median times, each side's peak memory and whether the check values agree.
"""
import json
import os
import statistics
import subprocess
import sys
import time

OPS = ("det", "inv", "eig", "mul", "mulvec", "zmul", "zmulvec", "detvec", "invvec", "eigvec", "lit")
# processor counts of the rows: 1 and all, or the list ZELK_BENCH_CORES gives
# ("1,8")
CORES = tuple(int(c) for c in os.environ.get("ZELK_BENCH_CORES", f"1,{os.cpu_count()}").split(","))
# the first processor of a row (ZELK_BENCH_FIRST_CORE, 0 by default): a row of
# c cores runs on FIRST .. FIRST + c - 1, leaving the processors below free
FIRST = int(os.environ.get("ZELK_BENCH_FIRST_CORE", "0"))


def inputs(n):
    import numpy as np
    i = np.arange(n, dtype=np.uint64).reshape(n, 1)
    j = np.arange(n, dtype=np.uint64).reshape(1, n)
    bits = ((i * np.uint64(n) + j + np.uint64(1)) * np.uint64(0x9E3779B97F4A7C15)) >> np.uint64(11)
    return (-1 + 2 * (bits.astype(np.float64) * 2.0**-53)) / n + np.eye(n)


def numpy_child(op, n, reps):
    import resource
    import numpy as np
    if op in ("detvec", "invvec", "eigvec"):  # the same matrix for NumPy
        op = op[:3]
    a = inputs(n)
    if op[0] == "z":
        a = a + 1j * a.T
    a = np.ascontiguousarray(a)
    if op == "lit":
        # the matrix as a literal of Python source, numbers to 17 digits,
        # compiled and built, then twenty products, both freed
        text = "np.array([" + ", ".join("[" + ", ".join(f"{x:.17g}" for x in row) + "]" for row in a) + "])"

        def once():
            t0 = time.perf_counter()
            m = eval(text, {"np": np})
            for _ in range(20):
                r = m @ m
            t1 = time.perf_counter()
            check = float(np.sum(r))
            t2 = time.perf_counter()
            del m, r
            return check, ((t1 - t0) + (time.perf_counter() - t2)) * 1e3
    else:
        once = None

    def once_op():
        t0 = time.perf_counter()
        if op == "det":
            r = np.linalg.det(a)
            ms = (time.perf_counter() - t0) * 1e3
            return float(np.log(abs(r))), ms
        if op == "inv":
            r = np.linalg.inv(a)
        elif op == "eig":
            r = np.linalg.eigvals(a)
        else:
            r = a @ a
        t1 = time.perf_counter()
        check = float(np.sum(r.real))
        t2 = time.perf_counter()
        del r
        return check, ((t1 - t0) + (time.perf_counter() - t2)) * 1e3

    once = once or once_op
    check, first = once()
    times = []
    for _ in range(reps):
        check, ms = once()
        times.append(ms)
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first": first, "times": times, "check": check, "peak_kb": peak}))


def numpy_blas():
    """The BLAS and LAPACK files NumPy's process has mapped."""
    code = ("import numpy, numpy.linalg, os; numpy.ones((2, 2)) @ numpy.ones((2, 2));"
            "print(' '.join(sorted({os.path.realpath(l.split()[-1]) for l in open('/proc/self/maps')"
            " if 'blas' in l or 'lapack' in l})))")
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True).stdout.strip()


def run(cmd, cores):
    env = dict(os.environ, OPENBLAS_NUM_THREADS=str(cores), ZELK_CPUS=str(cores))
    if cores < os.cpu_count():
        cmd = ["taskset", "-c", f"{FIRST}-{FIRST + cores - 1}"] + cmd
    out = subprocess.run(cmd, env=env, check=True, capture_output=True, text=True).stdout
    # the started kernel may print before the report: the report is the last {...}
    return json.loads(out[out.rindex("{"):])


def spread(xs):
    return f"{statistics.median(xs):6.2f} ({min(xs):.2f}..{max(xs):.2f})"


def row(zcmd, pcmd, pairs, cores):
    rep, first, zt, pt, zm, pm, same = [], [], [], [], [], [], True
    for k in range(pairs):
        if k % 2 == 0:
            z, p = run(zcmd, cores), run(pcmd, cores)
        else:
            p, z = run(pcmd, cores), run(zcmd, cores)
        zr, pr = statistics.median(z["times"]), statistics.median(p["times"])
        rep.append(zr / pr)
        first.append(z["first"] / p["first"])
        zt.append(zr)
        pt.append(pr)
        zm.append(z["peak_kb"] / 1024)
        pm.append(p["peak_kb"] / 1024)
        same = same and abs(z["check"] - p["check"]) <= 1e-9 * (1 + abs(p["check"]))
    return (f"{spread(rep):>20} {spread(first):>20} {statistics.median(zt):9.1f} {statistics.median(pt):9.1f}"
            f" {max(zm):8.1f} {max(pm):8.1f}  {'agree' if same else 'DIFFER'}")


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    n = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    only = sys.argv[5].split(",") if len(sys.argv) > 5 else OPS
    os.environ.setdefault("ZELKDIR", os.path.dirname(os.path.abspath(driver)))
    me = os.path.abspath(__file__)
    print(f"n = {n}; load {os.getloadavg()[0]:.1f} (1 min) on {os.cpu_count()} cores; {pairs} pairs, {reps} repeated"
          f" runs each; NumPy's BLAS: {numpy_blas()}")
    print(f"{'op':8} {'peer':6} {'cores':>5} {'ratio repeated (min..max)':>20} {'ratio first (min..max)':>20}"
          f" {'zelk ms':>9} {'peer ms':>9} {'zelk MB':>8} {'peer MB':>8}  values")
    for op in only:
        for cores in CORES:
            zcmd = [driver, "zelk", op, str(n), str(reps)]
            peers = [("numpy", [sys.executable, me, "--child", op, str(n), str(reps)])]
            if op == "det":
                peers.append(("direct", [driver, "direct", op, str(n), str(reps)]))
            for name, pcmd in peers:
                print(f"{op:8} {name:6} {cores:5} {row(zcmd, pcmd, pairs, cores)}", flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        numpy_child(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        main()
