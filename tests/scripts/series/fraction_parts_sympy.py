#!/usr/bin/env python3
"""The parts of reduced fractions judged by SymPy: 24 random cases, half from
a fixed seed and half from a seed drawn at each run, printed when a case
fails. After fracvar(x), f = A/B with A = G*A1 and B = G*B1 (random
polynomials in x with rational coefficients). First zelk prints numer(f) and
denom(f): SymPy judges their quotient equal to A/B and their gcd a constant.
Then zelk computes sums and products of the parts with polynomials typed in
x and y and subtracts SymPy's expansion of the same expression, which must
print 0: the parts combine with the values the script builds from its own
variables. Exit 77 (skipped) when SymPy is absent.
Usage: fraction_parts_sympy.py <zelk>"""
import os
import random
import re
import subprocess
import sys
import tempfile

try:
    import sympy
except ImportError:
    print("sympy is not installed: the parts of fractions are not checked against SymPy")
    sys.exit(77)

x, y = sympy.symbols("x y")


def rpol(rng, lo, hi):
    """A polynomial in x of degree lo..hi, rational coefficients, never 0."""
    d = rng.randint(lo, hi)
    while True:
        p = sum(sympy.Rational(rng.randint(-9, 9), rng.choice([1, 1, 2, 3])) * x**k for k in range(d + 1))
        if p != 0 and sympy.degree(p, x) >= lo:
            return sympy.expand(p)


def text(p):
    return str(sympy.expand(p)).replace("**", "^")


def run_zelk(zelk, script, home):
    with tempfile.NamedTemporaryFile("w", suffix=".t", dir=home, delete=False) as f:
        f.write(script)
        name = f.name
    env = {"LANG": "en", "HOME": home, "PATH": os.environ.get("PATH", ""),
           "ZELKDIR": os.path.dirname(zelk), "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1")}
    r = subprocess.run([zelk, name], capture_output=True, text=True, env=env, timeout=300)
    return r.stdout + r.stderr


def blocks(out):
    """The printed lines after each "case N k" marker, joined, per (N, k)."""
    got, key = {}, None
    for line in out.splitlines():
        m = re.search(r'"case (\d+) (\w+)"', line)
        if m:
            key = (int(m.group(1)), m.group(2))
            got[key] = ""
            continue
        if key is None:
            continue
        if "ZELK[" in line or line.startswith("\tin ") or re.match(r"^\t *\^", line):
            got[key] = None
            key = None
            continue
        if got[key] is not None:
            got[key] += " " + line.strip()
    return got


def main():
    zelk = os.path.realpath(sys.argv[1])
    fixed, drawn = 20261231, random.SystemRandom().randrange(1 << 30)
    cases = []
    for c in range(1, 25):
        rng = random.Random((fixed if c <= 12 else drawn) * 100 + c)
        g, a1, b1 = rpol(rng, 1, 2), rpol(rng, 0, 3), rpol(rng, 1, 2)
        cases.append((sympy.expand(g * a1), sympy.expand(g * b1), rpol(rng, 0, 2), rpol(rng, 0, 2)))
    with tempfile.TemporaryDirectory() as home:
        head = "_modenum = NUMRATMP$ fracvar(x)$\n"
        s = head + "".join(f'f{c} = ({text(a)})/({text(b)})$ "case {c} n";\nnumer(f{c});\n"case {c} d";\ndenom(f{c});\n'
                           for c, (a, b, _, _) in enumerate(cases, 1))
        parts = blocks(run_zelk(zelk, s + '"case 0 stop";\n', home))
        bad, second = [], head
        for c, (a, b, p, q) in enumerate(cases, 1):
            n, d = parts.get((c, "n")), parts.get((c, "d"))
            if not n or not d:
                bad.append(f"case {c}: no parts ({n!r}, {d!r})")
                continue
            zn, zd = sympy.sympify(n), sympy.sympify(d)
            if sympy.cancel(zn / zd - a / b) != 0 or sympy.degree(sympy.gcd(zn, zd), x) > 0:
                bad.append(f"case {c}: numer {zn}, denom {zd} for {a}/({b})")
                continue
            # each expression of the parts, as zelk writes it and as SymPy expands it
            exprs = [
                ("numer(f{c}) - ({n})", zn - zn),
                ("numer(f{c})*({p}) - denom(f{c})*({q})", zn * p - zd * q),
                ("numer(f{c})*y + denom(f{c})^2*y^2 - x*y", zn * y + zd**2 * y**2 - x * y),
                ("numer(f{c})*denom(f{c}) - x*numer(f{c}) + ({q})*y", zn * zd - x * zn + q * y),
                ("numer(f{c})/denom(f{c}) - f{c}", 0),
            ]
            second += f"f{c} = ({text(a)})/({text(b)})$\n"
            for k, (e, want) in enumerate(exprs):
                z = e.format(c=c, n=text(zn), p=text(p), q=text(q))
                second += f'"case {c} e{k}";\n{z} - ({text(want)});\n'
        out = run_zelk(zelk, second + '"case 0 stop";\n', home)
        got = blocks(out)
        for (c, k), v in sorted((key, v) for key, v in got.items() if key[1].startswith("e")):
            if v is None or v.strip() != "0":
                bad.append(f"case {c} {k}: zelk's value less SymPy's is {v!r}, not 0")
        expected = 5 * sum(1 for c in range(1, 25) if (c, "n") in parts)
        if len([k for k in got if k[1].startswith("e")]) != expected:
            bad.append("zelk printed fewer expressions than it was given")
        if bad:
            print(f"zelk and SymPy disagree (cases 1-12 from seed {fixed}, 13-24 from seed {drawn}):")
            print("\n".join(bad))
            print("--- the second script\n" + second + "--- zelk's output\n" + out)
            sys.exit(1)
    print(f"24 fractions' parts agree with SymPy (seeds {fixed} and {drawn})")


main()
