#!/usr/bin/python3
"""The reduction of (p*q)/(p*r) by SymPy's cancel, beside zelk and FLINT
(bench/fraction_gcd_bench.cpp computes the same pair, from the same
generator): p, q, r dense in x, y, z of total degree D (every monomial of
degree at most D, coefficients in -50..50).

Usage: python3 bench/fraction_gcd_vs_sympy.py [RUNS] [D]

Each run times cancel on the fraction built once (the product p*q and p*r
outside the timing, as on the other two sides); the first run is shown
apart, then the median, least and largest of RUNS runs. The result is checked
to be q/r.
"""
import statistics
import sys
import time

import sympy


def polynomials(d):
    """The three polynomials, one stream of coefficients for all of them."""
    x, y, z = sympy.symbols("x y z")
    state = 12345
    out = []
    for _ in range(3):
        terms = []
        for i in range(d + 1):
            for j in range(d - i + 1):
                for k in range(d - i - j + 1):
                    state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
                    c = (state >> 33) % 101 - 50
                    if c:
                        terms.append(c * x**i * y**j * z**k)
        out.append(sympy.Add(*terms))
    return (x, y, z), out


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    d = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    gens, (p, q, r) = polynomials(d)
    n, m = sympy.expand(p * q), sympy.expand(r * p)
    times = []
    result = None
    for _ in range(runs + 1):
        t0 = time.perf_counter()
        result = sympy.cancel(n / m, *gens)
        times.append(time.perf_counter() - t0)
    num, den = sympy.fraction(result)
    ok = sympy.expand(num * r - den * q) == 0 and sympy.Poly(den, *gens).total_degree() == d
    rest = times[1:]
    print("# cancel((p*q)/(p*r)), p, q, r dense in x, y, z of total degree %d, sympy %s, %d runs"
          % (d, sympy.__version__, runs))
    print("  first %.1f ms, median %.1f ms (least %.1f, largest %.1f), load %.1f, %s"
          % (1e3 * times[0], 1e3 * statistics.median(rest), 1e3 * min(rest), 1e3 * max(rest),
             __import__("os").getloadavg()[0], "reduced" if ok else "WRONG"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
