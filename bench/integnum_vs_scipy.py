#!/usr/bin/python3
"""DOPRI8 beside SciPy's solve_ivp with its DOP853 method, on the Kepler problem.

Usage: /usr/bin/python3 bench/integnum_vs_scipy.py BUILD/bench/integnum_driver [PAIRS] [REPS]
(Debian's Python, which python3-scipy serves)

Both sides integrate the plane Kepler orbit (mu = 1, a = 1) from the
pericentre over whole turns in one call, with the same tolerance: DOPRI8's
eps is SciPy's rtol, and SciPy's atol is eps * 1e-6, the floor of DOPRI8's
error scale. Each process runs the integration once (first run), then REPS
times, and reports its times, its right-hand-side calls, the distance of the
final state to the pericentre state (the closed form after whole turns) and
its peak resident memory. Both right-hand sides are plain code of their own
language: C for zelk, a Python function for SciPy, as their users write them.

Neither side integrates on several processors: the row on all cores shows the
same work unpinned. The ratio zelk / SciPy (below 1 zelk is faster) is taken
pair by pair on the median repeated time and on the first run; the table
gives the median ratio with the smallest and largest of the pairs.
"""
import json
import os
import statistics
import sys
import time

from vecnum_vs_numpy import run_process


def spread(xs):
    return f"{statistics.median(xs):.4f} [{min(xs):.4f}-{max(xs):.4f}]"

CASES = [(0.1, 10, 1e-10), (0.6, 10, 1e-10), (0.6, 10, 1e-13), (0.9, 10, 1e-12)]


def scipy_child(e, turns, eps, reps):
    import numpy as np
    from scipy.integrate import solve_ivp

    calls = [0]

    def f(t, s):
        calls[0] += 1
        r3 = (s[0] * s[0] + s[1] * s[1]) ** 1.5
        return [s[2], s[3], -s[0] / r3, -s[1] / r3]

    y0 = [1 - e, 0.0, 0.0, ((1 + e) / (1 - e)) ** 0.5]

    def once():
        calls[0] = 0
        t0 = time.perf_counter()
        sol = solve_ivp(f, (0.0, 2 * np.pi * turns), y0, method="DOP853", rtol=eps, atol=eps * 1e-6,
                        first_step=0.01)
        ms = (time.perf_counter() - t0) * 1e3
        return sol, ms

    sol, first = once()
    times = []
    for _ in range(reps):
        sol, ms = once()
        times.append(ms)
    y = sol.y[:, -1]
    dist = float(np.sqrt((y[0] - y0[0]) ** 2 + y[1] ** 2 + y[2] ** 2 + (y[3] - y0[3]) ** 2))
    energy = float((y[2] ** 2 + y[3] ** 2) / 2 - 1 / np.hypot(y[0], y[1]) + 0.5)
    import resource
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"first_ms": first, "times_ms": times, "nfev": calls[0], "error": dist, "energy": energy,
                      "check": float(sum(y)), "status": int(sol.status), "peak_kb": peak}))


def main():
    driver = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    me = os.path.abspath(__file__)
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {pairs} pairs of processes, "
          f"{reps} repetitions each; times in ms, memory in MiB; ratio zelk/SciPy: median [min-max] of the pairs")
    print(f"{'e':>4} {'turns':>5} {'eps':>7} {'cores':>5} {'ratio':>23} {'first ratio':>23} {'zelk ms':>8} "
          f"{'scipy ms':>8} {'zelk f':>7} {'scipy f':>7} {'zelk err':>9} {'scipy err':>9} {'zelk MiB':>8} "
          f"{'sp MiB':>7}")
    for e, turns, eps in CASES:
        for pin in (True, False):
            zcmd = [driver, str(e), str(turns), str(eps), str(reps)]
            scmd = [sys.executable, me, "--child", str(e), str(turns), str(eps), str(reps)]
            ratios, firsts, zt, st, zr, sr = [], [], [], [], None, None
            for p in range(pairs):
                if p % 2:
                    sr, zr = run_process(scmd, pin), run_process(zcmd, pin)
                else:
                    zr, sr = run_process(zcmd, pin), run_process(scmd, pin)
                zm, sm = statistics.median(zr["times_ms"]), statistics.median(sr["times_ms"])
                ratios.append(zm / sm)
                firsts.append(zr["first_ms"] / sr["first_ms"])
                zt.append(zm)
                st.append(sm)
            # both must have reached the end and come back to the pericentre
            ok = zr["status"] == 0 and sr["status"] == 0 and max(zr["error"], sr["error"]) < 1e-5
            print(f"{e:4.1f} {turns:5d} {eps:7.0e} {'1' if pin else 'all':>5} {spread(ratios):>23} "
                  f"{spread(firsts):>23} {statistics.median(zt):8.3f} {statistics.median(st):8.2f} "
                  f"{zr['nfev']:7d} {sr['nfev']:7d} {zr['error']:9.1e} {sr['error']:9.1e} "
                  f"{zr['peak_kb'] / 1024:8.0f} {sr['peak_kb'] / 1024:7.0f}{'' if ok else ' VALUES DIFFER'}",
                  flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        scipy_child(float(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]))
    else:
        main()
