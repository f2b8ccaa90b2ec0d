#!/usr/bin/python3
"""The determinant of a 1000 x 1000 matrix of doubles by zelk beside the same
LAPACK call (dgetrf) made directly, in one run.

Usage: ZELKDIR=BUILD bench/matrix_vs_lapack.py BENCHBUILD/matrix_driver [PAIRS] [REPS] [N]
(ZELKDIR: a build tree with its share/ staged, for the message catalogues)

For each LAPACK (Debian's reference LAPACK and BLAS, preloaded; and the one
the build linked, OpenBLAS when libopenblas-dev is installed), both sides
calling the same library, and each core count (1, by pinning both processes
to one processor and telling OpenBLAS one thread, and all), runs
PAIRS pairs of processes, zelk and direct in turn (the order alternating).
Each process fills the same numbers (zelk as an array of script numbers,
direct as a column-major block), then runs the determinant once (first run)
and REPS times; zelk's run includes its conversion to LAPACK's layout, the
direct one the copy of the block that dgetrf overwrites. The ratio zelk / direct
(below 1 zelk is faster) is taken pair by pair on the median repeated time and
on the first run; the table gives the median ratio with the smallest and
largest of the pairs, the median times, each side's peak memory and whether
the check values (log |det|) agree.
"""
import json
import os
import statistics
import subprocess
import sys

# The library each row makes both sides call: the kernel links the LAPACK the
# build found (OpenBLAS when libopenblas-dev is installed), so the reference
# row preloads reference LAPACK and BLAS, whose dgetrf_ then serves the kernel
# and the direct call alike.
LIBS = {
    "reference": ["/usr/lib/x86_64-linux-gnu/lapack/liblapack.so.3", "/usr/lib/x86_64-linux-gnu/blas/libblas.so.3"],
    "as built": [],
}


def run(driver, side, n, reps, preload, cores):
    env = dict(os.environ)
    env.setdefault("ZELKDIR", os.path.dirname(os.path.abspath(driver)))
    if preload:
        env["LD_PRELOAD"] = ":".join(preload)
    cmd = [driver, side, str(n), str(reps)]
    if cores == 1:
        env.update(OPENBLAS_NUM_THREADS="1")
        cmd = ["taskset", "-c", "0"] + cmd
    out = subprocess.run(cmd, env=env, check=True, capture_output=True, text=True).stdout
    # the started kernel may print before the report: the report is the last {...}
    return json.loads(out[out.rindex("{"):])


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    n = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    print(f"n = {n}, {pairs} pairs, {reps} repeated runs each; ratio zelk / direct dgetrf")
    print("library    cores  ratio repeated (min..max)  ratio first (min..max)  zelk ms  direct ms"
          "  zelk MB  direct MB  values")
    for lib, preload in LIBS.items():
        if not all(os.path.exists(p) for p in preload):
            print(f"{lib:10} not installed")
            continue
        for cores in (1, os.cpu_count()):
            rep, first, zt, dt, zm, dm, same = [], [], [], [], [], [], True
            for k in range(pairs):
                order = ("zelk", "direct") if k % 2 == 0 else ("direct", "zelk")
                res = {side: run(driver, side, n, reps, preload, cores) for side in order}
                z, d = res["zelk"], res["direct"]
                zr, dr = statistics.median(z["times"]), statistics.median(d["times"])
                rep.append(zr / dr)
                first.append(z["first"] / d["first"])
                zt.append(zr)
                dt.append(dr)
                zm.append(z["peak_kb"] / 1024)
                dm.append(d["peak_kb"] / 1024)
                same = same and abs(z["check"] - d["check"]) <= 1e-9 * (1 + abs(d["check"]))
            print(f"{lib:10} {cores:5}  {statistics.median(rep):6.2f} ({min(rep):.2f}..{max(rep):.2f})"
                  f"       {statistics.median(first):6.2f} ({min(first):.2f}..{max(first):.2f})"
                  f"     {statistics.median(zt):7.1f}  {statistics.median(dt):9.1f}"
                  f"  {max(zm):7.1f}  {max(dm):9.1f}  {'agree' if same else 'DIFFER'}")


if __name__ == "__main__":
    main()
