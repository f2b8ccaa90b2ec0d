#!/usr/bin/python3
"""naftab's frequency analysis beside the FFT-plus-refinement written with NumPy.

Usage: /usr/bin/python3 bench/naf_vs_numpy.py BUILD/bench/naf_driver [N] [TERMS] [PAIRS] [REPS]
(Debian's Python, which python3-numpy serves)

Both sides analyse the same complex signal of N samples (2^16 + 3 by default,
so that the coarse search is one FFT of 2^16 points), a sum of TERMS lines from
a formula both compute, with the cosine window of power 1. Per term: the
windowed FFT of the first 2^k samples gives the coarse frequency, a parabolic
search of the maximum of the windowed projection's modulus and a secant
search of the zero of its derivative refine it (the same steps and stopping
rules on both sides), the new exponential is orthonormalised against those
found with the windowed scalar product (Newton-Cotes means), and its part is
removed from the signal. Each process runs the analysis once (first run),
then REPS times, and reports its times, the sum of the frequencies found and
its peak resident memory.

The analysis runs on one core in both processes; the row "all" lets each use
every core (NumPy's FFT and element-wise operations use one, as zelk's
analysis does). The ratio zelk / NumPy (below 1 zelk is faster) is taken pair
by pair on the median repeated time and on the first run; the table gives the
median ratio with the smallest and largest of the pairs.
"""
import os
import sys
import time

import numpy as np

from vecnum_vs_numpy import paired, repeat_and_report

XH = 0.1
MACHEPS = 2.0**-52


def signal(n, terms):
    t = XH * np.arange(n)
    z = np.zeros(n, dtype=complex)
    for j in range(terms):
        nu = np.fmod(0.37 + 0.61 * j, 6.0) - 3.0
        z += (1.0 / (j + 1)) * np.exp(1j * (nu * t + 0.5 * j))
    return z.real.copy(), z.imag.copy()


def quadrature(ktabs):
    q = np.empty(ktabs + 1)
    q[0::6] = 82.0
    q[1::6] = 216.0
    q[2::6] = 27.0
    q[3::6] = 272.0
    q[4::6] = 27.0
    q[5::6] = 216.0
    q[0] = q[ktabs] = 41.0
    return q * (6.0 / 840.0) / ktabs


def maximum(f, x, step0, eps):
    """The parabolic search of the analysis, its steps and thresholds."""
    epseff = max(eps, MACHEPS**0.5)
    step, nshift, nstep = step0, 0, 0
    x2, y2 = x, f(x)
    x1, x3 = x2 - step, x2 + step
    y1, y3 = f(x1), f(x3)
    while nshift <= 200 and nstep <= 100:
        if y1 > y2 or y3 > y2:
            nshift += 1
            x2, y2 = (x1, y1) if y1 > y3 else (x3, y3)
            x1, x3 = x2 - step, x2 + step
            y1, y3 = f(x1), f(x3)
            continue
        d2, d1 = y2 - y1, y3 - y2
        curv = abs(0.5 * (d1 - d2) / (step * step))
        ymax = max(1.0, abs(y2))
        if abs(d2 - d1) < 2 * MACHEPS * ymax or curv < MACHEPS * ymax or (ymax / curv) ** 0.5 * epseff >= step:
            break
        dx = step * 0.5 * (y1 - y3) / (d1 - d2)
        if abs(dx) < MACHEPS * max(1.0, abs(x2)):
            break
        step = abs(dx)
        if dx > 0:
            x1, y1 = x2, y2
            x2 += step
            y2 = f(x2)
            x3 = x2 + step
            y3 = f(x3)
        else:
            x3, y3 = x2, y2
            x2 -= step
            y2 = f(x2)
            x1 = x2 - step
            y1 = f(x1)
        nstep += 1
    return x2


def zero(g, x, step0, eps):
    """The secant search of the analysis."""
    epseff = max(eps, MACHEPS)
    a, b = x - step0, x
    fa, nstep = g(a), 0
    while abs(b - a) > epseff:
        fb = g(b)
        df = fb - fa
        if abs(df) <= MACHEPS:
            return b
        a, fa, b = b, fb, b + (a - b) * fb / df
        nstep += 1
        if nstep > 30:
            return x
    return b


def analysis(re, im, n, terms):
    ktabs = (n - 1) - (n - 1) % 6
    z = re[: ktabs + 1] + 1j * im[: ktabs + 1]
    t = XH * np.arange(ktabs + 1)
    half = (ktabs * XH) / 2
    w = 1 + np.cos((np.arange(ktabs + 1) * XH - half) * (np.pi / half))
    qw = quadrature(ktabs) * w
    freqstep = 2 * np.pi / (ktabs * XH)
    eps = abs(freqstep) / 1e100
    k2 = 1 << int(np.floor(np.log2(ktabs + 1)))
    frefo2 = freqstep * ktabs / k2

    def proj(nu):
        return np.dot(qw * z, np.exp(-1j * nu * t))

    def amod(nu):
        return abs(proj(nu))

    def deriv(nu):
        e = np.exp(-1j * nu * t)
        zz = np.dot(qw * z, e)
        zd = np.dot(qw * t * z, e)
        return 2 * (zz.real * zd.imag - zz.imag * zd.real)

    freqs, basis = [], []
    for _ in range(terms):
        r = np.abs(np.fft.fft(z[:k2] * w[:k2]))
        i = int(np.argmax(r))
        if i + 1 > k2 // 2:
            i -= k2
        fr = maximum(amod, i * frefo2, abs(freqstep) / 3, eps)
        fr = zero(deriv, fr, abs(freqstep) / 3, eps)
        if any(abs(f - fr) < abs(freqstep) for f in freqs):
            break
        e = np.exp(1j * fr * t)
        u = e.copy()
        for q in basis:
            u -= q * np.dot(qw * np.conj(q), e)
        u /= np.sqrt(abs(np.dot(qw * np.conj(u), u)))
        z = z - u * np.dot(qw * np.conj(u), z)
        basis.append(u)
        freqs.append(fr)
    return freqs


def numpy_child(n, terms, reps):
    re, im = signal(n, terms)

    def once():
        t0 = time.perf_counter()
        freqs = analysis(re, im, n, terms)
        ms = (time.perf_counter() - t0) * 1e3
        return float(sum(freqs)), ms

    repeat_and_report(once, reps)


def main():
    driver = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else (1 << 16) + 3
    terms = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    reps = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    me = os.path.abspath(__file__)
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores; {n} samples, {terms} terms; {pairs} pairs "
          f"of processes, {reps} repetitions each; times in ms, memory in MiB; ratio zelk/NumPy: median [min-max]")
    print(f"{'cores':>5} {'ratio':>17} {'first ratio':>17} {'zelk ms':>8} {'numpy ms':>8} "
          f"{'zelk MiB':>8} {'np MiB':>7} values")
    zcmd = [driver, str(n), str(terms), str(reps)]
    ncmd = [sys.executable, me, "--child", str(n), str(terms), str(reps)]
    for pin in (True, False):
        print(f"{'1' if pin else 'all':>5} {paired(zcmd, ncmd, pairs, pin, 1e-9)}", flush=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        numpy_child(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    else:
        main()
