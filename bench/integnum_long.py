#!/usr/bin/python3
"""Long integrations as a script runs them: 10^6 output steps of the harmonic
oscillator x' = v, v' = -x from (1, 0) over [0, 100], the right-hand side as
series equations (integnum) and as a plug-in library (integnumfcn, the same
system in C), with DOPRI8 and ODEX1.

Usage: python3 bench/integnum_long.py BUILD [PAIRS]
  BUILD: a build with -DZELK_BENCH=ON (its zelk and bench/libbenchosc.so)

Each run is a whole zelk process on one script (start-up and freeing
included; start-up is 0.01 s). The two forms run in turn, pair by pair; the
ratio series / plug-in is the median of the pairs with the smallest and
largest. Each row also gives the largest distance of x and v to the closed
form (cos t, -sin t) at t = 100 and the peak resident memory of each side.
SciPy's DOP853 at the same fixed step runs in a third column when SciPy is
installed.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCRIPT = """{select}
A = {call}$
t = A[1]$ a = A[2]$ b = A[3]$
n = size(t);
msg("RESULT %.17g %.17g %.17g\\n", t[n], a[n], b[n]);
"""

CASES = [("DOPRI8", 1e-4), ("DOPRI8", 1.0), ("ODEX1", 1e-4)]


def run(cmd, cwd):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    if status:
        sys.exit(f"{cmd} failed: {out}")
    line = [l for l in out.splitlines() if l.startswith("RESULT")][-1].split()
    t, x, v = (float(s) for s in line[1:4])
    import math
    err = max(abs(x - math.cos(t)), abs(v + math.sin(t)))
    return wall, err, usage.ru_maxrss / 1024


def scipy_row(h):
    try:
        import numpy as np
        from scipy.integrate import solve_ivp
    except ImportError:
        return None
    t0 = time.perf_counter()
    sol = solve_ivp(lambda t, s: [s[1], -s[0]], (0, 100), [1.0, 0.0], method="DOP853", rtol=1e-13,
                    atol=1e-19, first_step=h, max_step=h)
    wall = time.perf_counter() - t0
    x, v = sol.y[0, -1], sol.y[1, -1]
    return wall, max(abs(x - np.cos(100)), abs(v + np.sin(100)))


def main():
    build = os.path.abspath(sys.argv[1])
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    zelk = os.path.join(build, "zelk")
    d = tempfile.mkdtemp()
    shutil.copy(os.path.join(build, "bench", "libbenchosc.so"), os.path.join(d, "libosc.so"))
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {pairs} pairs; times in s, memory in MiB;"
          " ratio series/plug-in: median [min-max] of the pairs")
    print(f"{'integrator':>10} {'h':>6} {'ratio':>18} {'series s':>8} {'plug-in s':>9} {'series err':>10} "
          f"{'plug-in err':>11} {'ser MiB':>7} {'plg MiB':>7} {'scipy s':>7} {'scipy err':>9}")
    for integ, h in CASES:
        span = f"0, 100, 1e-4, 1e-13, 1, {h}"
        files = {}
        for form, call in (("series", f"integnum({span}, REAL, (x, v, 1), (v, -x, 0))"),
                           ("plugin", f'integnumfcn({span}, "libosc", REAL, (x, 1), (y, 0))')):
            files[form] = os.path.join(d, f"{form}.t")
            with open(files[form], "w") as f:
                f.write(SCRIPT.format(select=f"_integnum = {integ}$", call=call))
        ratios, st, pt = [], [], []
        for p in range(pairs):
            order = ("series", "plugin") if p % 2 == 0 else ("plugin", "series")
            r = {form: run([zelk, files[form]], d) for form in order}
            ratios.append(r["series"][0] / r["plugin"][0])
            st.append(r["series"][0])
            pt.append(r["plugin"][0])
        sp = scipy_row(h) if integ == "DOPRI8" and h < 1 else None
        spcols = f"{sp[0]:7.2f} {sp[1]:9.1e}" if sp else f"{'-':>7} {'-':>9}"
        print(f"{integ:>10} {h:6g} {statistics.median(ratios):6.2f} [{min(ratios):.2f}-{max(ratios):.2f}] "
              f"{statistics.median(st):8.3f} {statistics.median(pt):9.3f} {r['series'][1]:10.1e} "
              f"{r['plugin'][1]:11.1e} {r['series'][2]:7.0f} {r['plugin'][2]:7.0f} {spcols}", flush=True)
    try:
        import scipy  # noqa: F401
    except ImportError:
        print("SciPy is not installed here: no DOP853 column")
    shutil.rmtree(d)


if __name__ == "__main__":
    main()
