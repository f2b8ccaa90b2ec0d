#!/usr/bin/env python3
"""Poisson series with numeric and symbolic frequencies and half angles judged
by SymPy's exp(I*nu*t) algebra: 16 random cases, half from a fixed seed and
half from a seed drawn at each run, printed when a case fails.

The exponentials: C = exp(i t), H = exp(i s/2) (a half angle), E = exp(i nu u)
and F = exp(i (1 + e) u) (symbolic frequencies), K = exp(i p1 q1) (a frequency
that is a canonical variable), Q = exp(i q1) and G = exp(2 i u) (what the
substitutions of the frequencies land on). Random series p and q in them,
in y and in q1, p1 go through products, powers, deriv in every angle and
frequency, integ, subst of the frequencies, the Poisson bracket over (q1, p1),
coef_ang, evalnum, identities of half angles that must print 0, and save and
load (binary and formatted) read back in a new process that declares nothing.
Every printed series is parsed into SymPy with the exponentials as exp(...)
and compared at random points; its printed form must hold no variable twice
in a monomial and no two terms of one monomial. What a series cannot be (the
integral over an angle with a symbolic frequency, values at points of such an
exponential) must be refused by its message. Exit 77 (skipped) when SymPy is
absent.
Usage: angles_sympy.py <zelk> [drawn seed]"""
import cmath
import os
import random
import re
import subprocess
import sys
import tempfile

try:
    import sympy
except ImportError:
    print("sympy is not installed: the series of angles are not checked against SymPy")
    sys.exit(77)

I = sympy.I
t, s, u, nu, e, y, q1, p1 = sympy.symbols("t s u nu e y q1 p1")
EXPS = {
    "C": sympy.exp(I * t), "H": sympy.exp(I * s / 2), "E": sympy.exp(I * nu * u),
    "F": sympy.exp(I * (1 + e) * u), "K": sympy.exp(I * p1 * q1), "Q": sympy.exp(I * q1),
    "G": sympy.exp(2 * I * u),
}
NAMES = dict(EXPS, t=t, s=s, u=u, nu=nu, e=e, y=y, q1=q1, p1=p1, i=I)
HEAD = ("_modenum = NUMRATMP$ _affdist = 2$ f0 = q1 + p1$ canonvar((q1, p1))$\n"
        "C = expi(t, 1, 0)$ H = expi(s, 1/2, 0)$ E = expi(u, nu, 0)$ F = expi(u, 1 + e, 0)$\n"
        "K = expi(q1, p1, 0)$ Q = expi(q1, 1, 0)$ G = expi(u, 2, 0)$\n")


def rseries(rng):
    """A random series as (zelk text, SymPy value, terms); a term is (c, {var: k})."""
    terms = []
    for _ in range(rng.randint(2, 4)):
        c = sympy.Rational(rng.randint(-6, 6) or 1, rng.choice([1, 1, 2, 3]))
        if rng.random() < 0.3:
            c = c + sympy.Rational(rng.randint(-3, 3), rng.choice([1, 2])) * I
        mono = {}
        for v, lo, hi in (("y", 0, 1), ("q1", 0, 1), ("p1", 0, 1), ("nu", 0, 1)):
            k = rng.randint(lo, hi)
            if k:
                mono[v] = k
        for v, lo, hi in rng.sample([("C", -2, 2), ("H", -3, 3), ("E", -1, 2), ("F", -1, 1), ("K", -1, 1)], 2):
            k = rng.randint(lo, hi)
            if k:
                mono[v] = k
        terms.append((c, mono))
    text = " + ".join(f"({zc(c)})" + "".join(f"*{v}^({k})" for v, k in m.items()) for c, m in terms)
    value = sum(c * sympy.Mul(*[NAMES[v] ** k for v, k in m.items()]) for c, m in terms)
    return text, value, terms


def zc(c):
    """A Gaussian rational as zelk reads it."""
    re_, im = sympy.re(c), sympy.im(c)
    return f"{re_} + ({im})*i" if im != 0 else f"{re_}"


def run_zelk(zelk, script, home):
    """The session reads the statements from its input, so that the refused
    ones do not end it."""
    env = {"LANG": "en", "HOME": home, "PATH": os.environ.get("PATH", ""),
           "ZELKDIR": os.path.dirname(zelk), "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1")}
    r = subprocess.run([zelk], input=script, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
                       timeout=600, cwd=home)
    return r.stdout


def blocks(out):
    """The printed lines after each "case N k" marker, per (N, k); an error
    keeps its message line instead."""
    got, key = {}, None
    for line in out.splitlines():
        m = re.search(r'"case (\d+) (\w+)"', line)
        if m:
            key = (int(m.group(1)), m.group(2))
            got[key] = []
            continue
        if key is None:
            continue
        if "ZELK[" in line:
            got[key] = ["ERROR " + line]
            key = None
            continue
        line = line.lstrip("> ").rstrip() if line.startswith(">") else line.rstrip()
        if line.strip():
            got[key].append(line)
    return got


TERM = re.compile(r"^\s*([+-])?\s*(\([^()]*\)|[0-9./]+)?\*?(.*)$")


def form_fault(lines):
    """What is wrong with the printed form of a series, or None."""
    seen = set()
    for line in lines:
        m = TERM.match(line)
        if not m:
            return f"unreadable term {line!r}"
        factors = [f for f in m.group(3).split("*") if f]
        # "a**k" splits into "a", "", "k": rebuild the powers
        rest = m.group(3).replace("**", "^")
        names = [f.split("^")[0] for f in rest.split("*") if f]
        if len(names) != len(set(names)):
            return f"a variable twice in the monomial {line.strip()!r}"
        key = tuple(sorted(rest.split("*")))
        if key in seen and factors:
            return f"two terms of the monomial {rest!r}"
        seen.add(key)
    return None


def parse(lines):
    text = " ".join(l.strip() for l in lines)
    text = re.sub(r"^[A-Za-z_]\w*\([^)]*\) = ", "", text)
    return sympy.sympify(text.replace("^", "**"), locals=NAMES)


POINTS = [{t: 0.3, s: 0.7, u: 1.1, nu: 0.6, e: -0.4, y: 1.3, q1: 0.45, p1: -0.8},
          {t: -1.2, s: 2.1, u: 0.35, nu: 1.7, e: 0.25, y: -0.6, q1: 1.3, p1: 0.5}]


def close(a, b):
    a, b = sympy.sympify(a), sympy.sympify(b)
    for pt in POINTS:
        try:
            va, vb = complex(sympy.N(a.subs(pt))), complex(sympy.N(b.subs(pt)))
        except TypeError:  # a name the reference does not know, left unevaluated
            return False
        if abs(va - vb) > 1e-9 * (1 + abs(vb)):
            return False
    return True


def integral(terms, x, w, f):
    """The primitive in the angle x, term by term: w^k = exp(i k f x) integrates
    to w^k/(i k f), and a term free of x to x times itself. (SymPy's own
    integrate leaves pieces it cannot evaluate at a point when the other
    exponentials' frequencies are symbols.)"""
    r = 0
    for c, m in terms:
        term = c * sympy.Mul(*[NAMES[v] ** k for v, k in m.items()])
        k = m.get(w, 0)
        r += term * x if k == 0 else term / (I * k * f)
    return r


def holds_pair(terms):
    """Whether a series holds a variable of the pair (q1, p1), K = exp(i p1 q1) included."""
    return any(v in ("q1", "p1", "K") for _, m in terms for v in m)


def bracket(f, g):
    return sympy.diff(f, q1) * sympy.diff(g, p1) - sympy.diff(f, p1) * sympy.diff(g, q1)


def main():
    zelk = os.path.realpath(sys.argv[1])
    fixed = 20270101
    drawn = int(sys.argv[2]) if len(sys.argv) > 2 else random.SystemRandom().randrange(1 << 30)
    cases = []
    for c in range(1, 17):
        rng = random.Random((fixed if c <= 8 else drawn) * 100 + c)
        cases.append((rseries(rng), rseries(rng), rng.randint(-2, 2), rng.choice([2, 4, -2]),
                      rng.randint(-3, 3), rng.randint(-3, 3)))
    checks = []  # (case, key, SymPy value or None for an identity, refusal text)
    script = HEAD
    for c, ((pt, pv, pterms), (qt, qv, qterms), k, w, a, b) in enumerate(cases, 1):
        script += f"p = {pt}$ q = {qt}$\n"
        # the frequencies substituted: E and F land on G, K on Q
        pn = pv.subs({nu: w, e: 1}).subs(p1, 3)
        exprs = [
            ("p*q", pv * qv), ("p^2", pv**2),
            ("deriv(p, t)", sympy.diff(pv, t)), ("deriv(p, s)", sympy.diff(pv, s)),
            ("deriv(p, u)", sympy.diff(pv, u)), ("deriv(p, nu)", sympy.diff(pv, nu)),
            ("deriv(p, e)", sympy.diff(pv, e)), ("deriv(p, p1)", sympy.diff(pv, p1)),
            ("deriv(p, q1)", sympy.diff(pv, q1)),
            (f"subst(p, nu, {w})", pv.subs(nu, w)), ("subst(p, e, 1)", pv.subs(e, 1)),
            ("subst(p, p1, 3)", pv.subs(p1, 3)),
            ("integ(p, t)", integral(pterms, t, "C", 1)),
            ("integ(p, s)", integral(pterms, s, "H", sympy.Rational(1, 2))),
            # a bracket of two series free of the pairs is refused, not zero
            ("{p, q}", bracket(pv, qv) if holds_pair(pterms) or holds_pair(qterms)
             else "neither f nor g holds a variable of the canonical pairs"),
            (f"cos({a}*s/2)*cos({b}*s/2) - (cos({a + b}*s/2) + cos({a - b}*s/2))/2", None),
            (f"sin({a}*s/2)^2 + cos({a}*s/2)^2 - 1", None),
            ("deriv(E, u) - i*nu*E", None),
            (f"C^{w} - cos({w}*t) - i*sin({w}*t)", None),
        ]
        # the terms of p in C^k, C^k kept
        cf = sum(cc * sympy.Mul(*[NAMES[v] ** kk for v, kk in m.items()]) for cc, m in pterms if m.get("C", 0) == k)
        exprs.append((f"coef_ang(p, (C, {k}))", cf))
        for n, (z, want) in enumerate(exprs):
            script += f'"case {c} e{n}";\n{z};\n'
            checks.append((c, f"e{n}", z, want))
        # refused: values at points and the integral of a symbolic frequency
        # (when every term of p holds E^-1, p*E holds no E and is neither)
        if any(m.get("E", 0) != -1 for _, m in pterms):
            script += f'"case {c} r0";\ninteg(p*E, u);\n"case {c} r1";\nevalnum(p*E, REAL, (t, vnumR[1]), (u, vnumR[1]));\n'
            checks.append((c, "r0", "integ(p*E, u)", "which is not a number, and integrating would divide by it"))
            checks.append((c, "r1", "evalnum(p*E, ...)", "which is not a number: its values at points are not computed"))
        # values at a point of the series whose frequencies are numbers
        zn = f"subst(subst(subst(p, nu, {w}), e, 1), p1, 3)"
        script += (f'pn = {zn}$ v = evalnum(pn, COMPLEX, (t, vnumR[0.3]), (s, vnumR[0.7]), (u, vnumR[1.1]), '
                   f'(q1, vnumR[0.45]), (y, vnumR[1.3]))$\n"case {c} v0";\nafftab(v);\n')
        checks.append((c, "v0", "evalnum(pn, ...)", pn))
        script += f'pb{c} = pn$ saveidentificateur(pb{c})$ pf{c} = pn$ saveidentificateurF(pf{c})$\n'
    with tempfile.TemporaryDirectory() as home:
        out = run_zelk(zelk, script + '"case 0 stop";\n', home)
        got = blocks(out)
        # a new process that declares nothing reads the files back
        second = "_modenum = NUMRATMP$ _affdist = 2$\n"
        for c, (_, _, _, w, _, _) in enumerate(cases, 1):
            for form, load in (("b", "loadidentificateur"), ("f", "loadidentificateurF")):
                second += f"{load}(p{form}{c})$\n"
                for n, x in enumerate(("t", "s", "u", "q1")):
                    second += f'"case {c} l{form}{n}";\nderiv(p{form}{c}, {x});\n'
        out2 = run_zelk(zelk, second + '"case 0 stop";\n', home)
        got2 = blocks(out2)
    bad = []
    for c, key, z, want in checks:
        lines = got.get((c, key))
        if lines is None:
            bad.append(f"case {c} {key}: {z} printed nothing")
            continue
        if isinstance(want, str):
            if not lines or want not in lines[0]:
                bad.append(f"case {c} {key}: {z} is not refused by its message: {lines!r}")
            continue
        if lines and lines[0].startswith("ERROR"):
            bad.append(f"case {c} {key}: {z}: {lines[0]}")
            continue
        if key == "v0":
            text = " ".join(lines)
            m = re.search(r"\(\s*([-0-9.e+]+)\s*([+-])i\*\s*([-0-9.e+]+)\s*\)", text)
            # a complex value whose imaginary part is zero prints as a real one
            r = re.fullmatch(r"\[\s*(-?)\s*([0-9.e+-]+)\s*\]", text.strip())
            if m:
                zv = complex(float(m.group(1)), float(m.group(3)) * (1 if m.group(2) == "+" else -1))
            elif r:
                zv = complex(float(r.group(1) + r.group(2)), 0.0)
            else:
                bad.append(f"case {c} v0: no value in {lines!r}")
                continue
            pt = {t: 0.3, s: 0.7, u: 1.1, q1: 0.45, y: 1.3}
            ref = complex(sympy.N(want.subs(pt)))
            if abs(zv - ref) > 1e-9 * (1 + abs(ref)):
                bad.append(f"case {c} v0: evalnum gives {zv}, SymPy {ref}")
            continue
        fault = form_fault(lines)
        if fault:
            bad.append(f"case {c} {key}: {z}: {fault}")
        try:
            val = parse(lines)
        except (sympy.SympifyError, SyntaxError, TypeError) as x:
            bad.append(f"case {c} {key}: {z}: unreadable {lines!r} ({x})")
            continue
        if want is None:
            if val != 0:
                bad.append(f"case {c} {key}: {z} prints {' '.join(lines)}, not 0")
        elif not close(val, want):
            bad.append(f"case {c} {key}: {z} is {val}, SymPy {sympy.expand(want)}")
    for c, ((_, pv, _), _, _, w, _, _) in enumerate(cases, 1):
        pn = pv.subs({nu: w, e: 1}).subs(p1, 3)
        for form in "bf":
            for n, x in enumerate((t, s, u, q1)):
                lines = got2.get((c, f"l{form}{n}"))
                what = f"case {c} l{form}{n}: deriv of the {'binary' if form == 'b' else 'formatted'} file by {x}"
                if not lines or lines[0].startswith("ERROR"):
                    bad.append(f"{what}: {lines!r}")
                    continue
                try:
                    val = parse(lines)
                except (sympy.SympifyError, SyntaxError, TypeError) as err:
                    bad.append(f"{what}: unreadable {lines!r} ({err})")
                    continue
                if not close(val, sympy.diff(pn, x)):
                    bad.append(f"{what} is {val}, SymPy {sympy.expand(sympy.diff(pn, x))}")
    if bad:
        print(f"zelk and SymPy disagree (cases 1-8 from seed {fixed}, 9-16 from seed {drawn}):")
        kinds = {}
        for line in bad:
            k = line.split()[2].rstrip(":")
            kinds[k] = kinds.get(k, 0) + 1
        print("failing checks by kind: " + ", ".join(f"{k} x{n}" for k, n in sorted(kinds.items())))
        print("\n".join(bad[:60]))
        if len(bad) > 60:
            print(f"... and {len(bad) - 60} more")
        print("--- the first script\n" + script)
        sys.exit(1)
    print(f"16 series of angles and frequencies agree with SymPy (seeds {fixed} and {drawn})")


main()
