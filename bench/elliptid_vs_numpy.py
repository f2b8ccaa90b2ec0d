#!/usr/bin/python3
"""ell_to_xyz's table conversion beside the same closed form written with NumPy.

Usage: /usr/bin/python3 bench/elliptid_vs_numpy.py BUILD/bench/elliptid_driver [N] [PAIRS] [REPS]
(Debian's Python, which python3-numpy serves)

Both sides convert the same N orbits (10^6 by default; elements from a formula
both compute bit for bit) from elliptic elements to positions and velocities:
Kepler's equation by the same starter, correction and Newton iterations, then
the same formulas. Each process runs the conversion once (first run), then
REPS times, making and freeing the six output vectors each time, and reports
its times, the sum of every output and its peak resident memory.

On 1 core both processes are pinned to one processor; on all cores zelk runs
its range loop on every processor (NumPy's element-wise operations use one).
The ratio zelk / NumPy (below 1 zelk is faster) is taken pair by pair on the
median repeated time and on the first run; the table gives the median ratio
with the smallest and largest of the pairs.
"""
import os
import sys
import time

import numpy as np

from vecnum_vs_numpy import paired, repeat_and_report

LO = np.array([0.5, -np.pi, -0.2, -0.2, -0.3, -0.3])
HI = np.array([5.0, np.pi, 0.2, 0.2, 0.3, 0.3])


def elements(n):
    i = np.arange(6 * n, dtype=np.uint64)
    bits = (i * np.uint64(0x9E3779B97F4A7C15)) >> np.uint64(11)
    u = (bits.astype(np.float64) * 2.0**-53).reshape(n, 6)
    return [LO[c] + (HI[c] - LO[c]) * u[:, c] for c in range(6)]


def kepler(lam, k, h):
    s, c = np.sin(lam), np.cos(lam)
    f = k * s - h * c
    g = k * c + h * s
    d = f / (1 - g - f / (1 - g) * (f / 2))
    F0 = lam + f / ((d * (g / 6) + f / 2) * d + (1 - g))
    S, C = np.sin(F0), np.cos(F0)
    o = k * S - h * C
    m = k * C + h * S
    r = lam - F0 + o
    t, u, w = 1 - m, o / 2, m / 6
    v = r / (t - r / t * u)
    v = r / ((v * w + u) * v + t)
    v = r / (((v * (-o / 24) + w) * v + u) * v + t)
    F = F0 + r / ((((v * (-m / 120) - o / 24) * v + w) * v + u) * v + t)
    out = np.full_like(F, np.nan)
    idx, corr, tol = np.arange(F.size), np.zeros_like(F), 2.0**-51
    for it in range(1, 24):
        F = F + corr
        corr = -(F - (k * np.sin(F) - h * np.cos(F)) - lam) / (1 - (k * np.cos(F) + h * np.sin(F)))
        if it == 21:
            tol *= 4
        done = np.abs(corr) / np.maximum(1.0, np.abs(F)) <= tol
        out[idx[done]] = F[done]
        keep = ~done
        if not keep.any():
            break
        idx, F, corr, k, h, lam = idx[keep], F[keep], corr[keep], k[keep], h[keep], lam[keep]
    return out


def ellipxn(a, lam, k, h, q, p, mu):
    na = np.sqrt(mu / a)
    phi = np.sqrt(1 - k * k - h * h)
    chi = np.sqrt(1 - q * q - p * p)
    P = (1 - 2 * p * p, 2 * p * q, -2 * p * chi)
    Q = (2 * p * q, 1 - 2 * q * q, 2 * q * chi)
    F = kepler(lam, k, h)
    S, C = np.sin(F), np.cos(F)
    psi = 1 / (1 + phi)
    B = psi * (h * C - k * S)
    X = a * (C - h * B - k)
    Y = a * (S + k * B - h)
    D = k * C + h * S
    nu = na / (1 - D)
    VX = nu * (psi * D * h - S)
    VY = nu * (C - psi * D * k)
    return [X * P[i] + Y * Q[i] for i in range(3)], [VX * P[i] + VY * Q[i] for i in range(3)]


def numpy_child(n, reps):
    e = elements(n)

    def once():
        t0 = time.perf_counter()
        pos, vel = ellipxn(*e, 1.0)
        t1 = time.perf_counter()
        check = float(sum(np.add.accumulate(x)[-1] for x in pos) + sum(np.add.accumulate(x)[-1] for x in vel))
        t2 = time.perf_counter()
        del pos, vel
        return check, (t1 - t0 + time.perf_counter() - t2) * 1e3

    repeat_and_report(once, reps)


def main():
    driver = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    reps = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    me = os.path.abspath(__file__)
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {n} orbits; {pairs} pairs of processes, "
          f"{reps} repetitions each; times in ms, memory in MiB; ratio zelk/NumPy: median [min-max] of the pairs")
    print(f"{'cores':>5} {'ratio':>17} {'first ratio':>17} {'zelk ms':>8} {'numpy ms':>8} "
          f"{'zelk MiB':>8} {'np MiB':>7} values")
    zcmd = [driver, str(n), str(reps)]
    ncmd = [sys.executable, me, "--child", str(n), str(reps)]
    for pin in (True, False):
        print(f"{'1' if pin else 'all':>5} {paired(zcmd, ncmd, pairs, pin, 1e-9)}", flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        numpy_child(int(sys.argv[2]), int(sys.argv[3]))
    else:
        main()
