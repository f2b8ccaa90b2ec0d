#!/usr/bin/env python3
"""Every word that takes a series gives the same value, or the same refusal,
in the representation modes POLY, POLP, POLPV and POLYV, in exact, double and
MPFR numbers, on 1 and 4 workers. Random statements (products, powers,
divisions, the functions of series, every kind of truncation with and without
an angle, mod, reverse, subst, coef_ext, derivatives, roots) run in every
combination, and the printed outputs are compared with POLY's on 1 worker:
each case must print the same text, its floating numbers within rounding
(see same()), and on 4 workers the text the mode prints on 1. In the exact
mode a number must stay exact: a printed double where POLY prints a fraction
is a difference too.
Part of the cases come from a fixed seed, part from a seed drawn at each
run; both are printed, and each failing case with its statements.
Usage: modes_sweep.py <zelk> [fresh seed]"""
import os
import fractions
import random
import re
import subprocess
import sys
import tempfile

MODES = ["POLY", "POLP", "POLPV", "POLYV"]
NUMBERS = ["NUMRATMP", "NUMDBL", "NUMFPMP"]
WORKERS = [1, 4]
# the functions of the help's list that take a series
FUNCTIONS = ["sqrt", "exp", "log", "log10", "sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh",
             "tanh", "asinh", "acosh", "atanh", "erf", "erfc", "abs", "arg", "sign", "conj", "real", "imag",
             "nint", "int"]
FIXED_SEED = 20270101
FIXED_CASES, FRESH_CASES = 250, 100


def number(rng, exact_int=False):
    n = rng.choice([1, 1, 1, 2, 3, 4, 5, 7])
    if rng.random() < 0.3:
        n = -n
    if exact_int or rng.random() < 0.6:
        return str(n)
    return "%d/%d" % (n, rng.choice([2, 3, 4, 5]))


def monomial(rng, variables, lo, hi):
    parts = []
    for v in variables:
        d = rng.randint(lo.get(v, 0), hi.get(v, 2))
        if d == 1:
            parts.append(v)
        elif d != 0:
            parts.append("%s^%d" % (v, d) if d > 0 else "/%s^%d" % (v, -d))
    text = ""
    for p in parts:
        text += p if p.startswith("/") else ("*" if text else "") + p
    return text


def poly(rng, variables, constant=None, terms=(1, 4), lo=None, hi=None, integer=False):
    """A polynomial in variables; constant: True a non-zero constant term,
    False none, None either."""
    lo, hi = lo or {}, hi or {}
    out = []
    if constant or (constant is None and rng.random() < 0.5):
        out.append(number(rng, integer))
    for _ in range(rng.randint(*terms)):
        m = monomial(rng, variables, lo, hi)
        if not m:
            continue
        c = number(rng, integer)
        if m.startswith("/"):
            out.append("%s%s" % (c, m))
        else:
            out.append("%s*%s" % (c, m))
    if not out:
        out.append(rng.choice(variables))
    text = " + ".join(out).replace("+ -", "- ")
    return text


def truncation(rng, variables):
    """A truncation statement over some of the variables (or none); the one in
    use is switched off first, for a truncation in use cannot be changed."""
    kind = rng.choice(["none", "one", "each", "total", "total+one"])
    v = [w for w in variables if w in ("x", "y", "w")]
    if kind == "none" or not v:
        return "usetronc$"
    if kind == "one":
        return "usetronc$ T = ({%s, %d})$ usetronc(T)$" % (rng.choice(v), rng.randint(1, 4))
    if kind == "each":
        return "usetronc$ T = (%s)$ usetronc(T)$" % ", ".join("{%s, %d}" % (w, rng.randint(1, 4)) for w in v)
    if kind == "total" and len(v) > 1:
        return "usetronc$ T = ({(%s), %d})$ usetronc(T)$" % (", ".join(v), rng.randint(1, 4))
    return "usetronc$ T = ({(%s), %d}, {%s, %d})$ usetronc(T)$" % (", ".join(v), rng.randint(2, 5), v[0],
                                                                rng.randint(1, 3))


def all_truncated(variables):
    return "usetronc$ T = (%s)$ usetronc(T)$" % ", ".join("{%s, 3}" % w for w in variables if w in ("x", "y", "w"))


def case(rng):
    """One case: the statements that set it up and the one whose value is printed."""
    angle = rng.random() < 0.3
    variables = rng.choice([["x"], ["x", "y"], ["y", "x"], ["x", "w"], ["x", "y", "w"]])
    extra = ["E"] if angle else []
    if rng.random() < 0.15:
        extra.append("X")
    lo = {"E": -2, "X": -2}
    hi = {"E": 2, "X": 0}
    allv = variables + extra
    word = rng.choice(["product", "power", "root", "division", "function", "function", "function", "mod",
                       "reverse", "subst", "coef_ext", "deriv", "roots", "trmon", "large", "algebra"])
    trunc = truncation(rng, variables)
    if word == "product":
        return trunc, "r = (%s)*(%s);" % (poly(rng, allv, lo=lo, hi=hi), poly(rng, allv, lo=lo, hi=hi))
    if word == "power":
        return trunc, "r = (%s)^%d;" % (poly(rng, allv, lo=lo, hi=hi), rng.randint(2, 5))
    if word == "root":
        if trunc == "usetronc$" and rng.random() < 0.7:
            trunc = all_truncated(variables)
        if rng.random() < 0.4:
            # a square as the constant term: the exact mode's root stays exact
            base = "%s + %s" % (rng.choice(["4", "9", "1/4", "9/4", "25/16"]), poly(rng, allv, constant=False, lo=lo, hi=hi))
            f = rng.choice(["sqrt(%s)", "(%s)^(1/2)", "(%s)^(-1/2)", "(%s)^(3/2)"])
            return trunc, "r = %s;" % (f % base)
        e = rng.choice(["1/2", "-1", "-1/2", "1/3", "3/2", "-2", "2/3"])
        return trunc, "r = (%s)^(%s);" % (poly(rng, allv, constant=True, lo=lo, hi=hi), e)
    if word == "division":
        if rng.random() < 0.35:
            # a divisor in one truncated variable, with an angle or a negative
            # power beside it, under a truncation of each variable
            v = rng.choice(variables)
            b = "%s + %s*%s%s" % (number(rng), number(rng), v, rng.choice(["/X^2", "*E", "/E", "", "^2"]))
            t = "usetronc$ T = (%s)$ usetronc(T)$" % ", ".join("{%s, %d}" % (w, rng.randint(1, 4)) for w in variables)
            return t, "r = (%s)/(%s);" % (poly(rng, allv, lo=lo, hi=hi), b)
        if rng.random() < 0.25:
            return trunc, "r = (%s)/%s;" % (poly(rng, allv, lo=lo, hi=hi), number(rng))
        if trunc == "usetronc$" and rng.random() < 0.7:
            trunc = all_truncated(variables)
        return trunc, "r = (%s)/(%s);" % (poly(rng, allv, lo=lo, hi=hi),
                                          poly(rng, allv, constant=rng.random() < 0.9, lo=lo, hi=hi))
    if word == "function":
        if trunc == "usetronc$" and rng.random() < 0.7:
            trunc = all_truncated(variables)
        # the functions a truncation cuts, more often than the others
        f = rng.choice(["sqrt", "log", "exp", "atan"] if rng.random() < 0.5 else FUNCTIONS)
        return trunc, "r = %s(%s);" % (f, poly(rng, variables, constant=rng.random() < 0.6))
    if word == "mod":
        return trunc, "r = mod(%s, %d);" % (poly(rng, allv, lo=lo, hi=hi, integer=True), rng.choice([2, 3, 5, 7]))
    if word == "reverse":
        v = variables[0]
        others = [w for w in variables[1:]]
        p = v + " " + " ".join("%s %s*%s^%d" % (rng.choice("+-"), number(rng), v, d)
                               for d in range(2, 5) if rng.random() < 0.6)
        if others and rng.random() < 0.5:
            p += " + %s*%s*%s" % (number(rng), v, others[0])
        t = "usetronc$ T = ({%s, %d}, {z, %d})$ usetronc(T)$" % (v, rng.randint(2, 6), rng.randint(1, 5))
        return t, "r = reverse(%s, z);" % p
    if word == "subst":
        what = rng.choice(variables)
        return trunc, "r = subst(%s, %s, %s);" % (poly(rng, allv, lo=lo, hi=hi), what,
                                                  poly(rng, variables + ["z"], terms=(1, 2)))
    if word == "coef_ext":
        sel = ", ".join("(%s, %d)" % (w, rng.randint(0, 2)) for w in variables if rng.random() < 0.7) or "(x, 1)"
        return trunc, "r = coef_ext(%s, %s);" % (poly(rng, allv, lo=lo, hi=hi, terms=(2, 6)), sel)
    if word == "deriv":
        d = rng.choice(["deriv", "integ"])
        return trunc, "r = %s(%s, %s);" % (d, poly(rng, allv, lo=lo, hi=hi), rng.choice(variables))
    if word == "roots":
        p = poly(rng, ["x"], constant=True, terms=(1, 3), hi={"x": 4}, integer=True)
        if rng.random() < 0.3:
            return "usetronc$", "n = roots_interval(%s, REAL, 0, Z); afftab(Z);" % p
        return "usetronc$", "n = roots_numeric(%s, %s, 0, Z, EZ, FZ); afftab(Z);" % (p, rng.choice(["REAL", "COMPLEX"]))
    if word == "algebra":
        a = poly(rng, variables, terms=(1, 4), integer=rng.random() < 0.5)
        b = poly(rng, variables, terms=(1, 3), integer=True)
        kind = rng.choice(["div", "gcd", "resultant", "sereps"])
        if kind == "div":
            # a divisor with leading coefficient 1 (by a floating one the
            # division of the series polynomials takes minutes)
            v = variables[0]
            d = "%s^%d + %s" % (v, rng.randint(1, 2), poly(rng, variables, terms=(1, 2), hi={v: 0}, integer=True))
            return "usetronc$", "div(%s, %s, q, s)$ r = q; s;" % (a, d)
        if kind == "gcd":
            return "usetronc$", "r = gcd((%s)*(%s), (%s)*(%s));" % (a, b, b, poly(rng, variables, integer=True))
        if kind == "resultant":
            return "usetronc$", "r = resultant(%s, %s, %s);" % (a, b, rng.choice(variables))
        return trunc, "r = sereps(%s, eps, %s);" % (a, rng.choice(["1/10", "0.1", "1/3", "-1/2"]))
    if word == "large":
        # products long enough for the workers to share them
        t = "usetronc$ T = ({(%s), %d})$ usetronc(T)$" % (", ".join(variables), rng.randint(6, 9))
        return t, "r = (%s)^%d*(%s); coef_ext(r, (x, 2));" % (poly(rng, allv, constant=True, terms=(2, 4), lo=lo, hi=hi),
                                                           rng.randint(5, 9), poly(rng, allv, lo=lo, hi=hi))
    # a truncated product by monomials
    v = variables[0]
    t = "efftrmon$ P = ({%s, %d})$ usetrmon(P)$" % (v, rng.randint(0, 3))
    return "usetronc$ " + t, "r = <%s, %s>; efftrmon$" % (poly(rng, allv, lo=lo, hi=hi), poly(rng, allv, lo=lo, hi=hi))


def script(cases, mode, numbers, workers):
    lines = ["_modenum = %s$" % numbers, "_mode = %s$" % mode, "_cpu = %d$" % workers,
             "E = expi(t, 1, 0)$"]
    for k, (setup, stmt) in enumerate(cases):
        lines.append('"@%d";' % k)
        lines.append(setup)
        lines.append(stmt)
    lines.append('"@end";')
    return "\n".join(lines) + "\n"


def run_zelk(zelk, text, home):
    env = {"LANG": "en", "HOME": home, "PATH": os.environ.get("PATH", ""),
           "ZELKDIR": os.path.dirname(zelk), "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1")}
    # read as the console reads: a refused statement does not end the script;
    # its message comes in its place among the values
    r = subprocess.run([zelk], input=text, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
                       timeout=600)
    return r.stdout


def blocks(out):
    """The printed text after each "@k" marker, per k."""
    got, key = {}, None
    for line in out.splitlines():
        m = re.search(r'"@(\d+|end)"', line)
        if m:
            key = m.group(1)
            got[key] = []
            continue
        if key is not None:
            got[key].append(line.rstrip())
    return {k: "\n".join(v).strip() for k, v in got.items()}


NUMBER = re.compile(r"(?<![\w.])(?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?(?:/\d+)?|NAN|INF")
FLOATING = re.compile(r"\d\.\d|\d[eE][-+]?\d|NAN|INF")


def value(token):
    if token in ("NAN", "INF"):
        return float(token.lower())
    if "/" in token:
        n, d = token.split("/")
        return float(fractions.Fraction(int(float(n)), int(d))) if "." not in n else float(n) / int(d)
    return float(token)


# A line of one term: its sign, its coefficient (a number, or a complex one in
# parentheses), then its monomial.
TERM = re.compile(r"^\s*[-+]?\s*(\([^()]*\)|[\d.]+(?:[eE][-+]?\d+)?(?:/\d+)?)(?:\*.*)?$")


def without_residues(text, limit):
    """text without the terms whose numbers are all within limit of 0, and
    without a term's leading +. A coefficient that cancels is 0 in one mode and
    what the rounding left in another, and with it the first term shown (which
    shows no +) moves."""
    lines = []
    for line in text.split("\n"):
        m = TERM.match(line)
        if m:
            coef = [value(t) for t in NUMBER.findall(m.group(1))]
            if coef and all(abs(v) <= limit for v in coef):
                continue
            line = re.sub(r"^(\s*)\+", r"\1", line)
        lines.append(line)
    return "\n".join(lines)


def same(a, b, numbers):
    """Whether b prints POLY's value a. Exact numbers compare as text: an exact
    value printed in floating numbers differs. Floating numbers compare within
    the rounding their mode makes (a product summed in another order rounds
    otherwise), and so do the exact numbers of a value that holds floating ones
    too (log(4/3) beside 3/4*w: the leaf of a numeric polynomial holds one kind
    of number)."""
    if a == b:
        return True
    if a is None or b is None:
        return False
    if numbers == "NUMRATMP" and not FLOATING.search(a):
        return False
    tol = 1e-50 if numbers == "NUMFPMP" else 1e-12
    every = [value(t) for t in NUMBER.findall(a) + NUMBER.findall(b)]
    scale = max([abs(v) for v in every if v == v and abs(v) != float("inf")] + [1.0])
    # a term left by the rounding alone is no difference
    a, b = without_residues(a, tol * scale), without_residues(b, tol * scale)
    if NUMBER.sub("#", a).replace(" ", "") != NUMBER.sub("#", b).replace(" ", ""):
        return False
    x = [value(t) for t in NUMBER.findall(a)]
    y = [value(t) for t in NUMBER.findall(b)]
    return all((u != u and v != v) or u == v or abs(u - v) <= tol * scale for u, v in zip(x, y))


def main():
    zelk = os.path.realpath(sys.argv[1])
    fresh = int(sys.argv[2]) if len(sys.argv) > 2 else random.SystemRandom().randrange(1 << 30)
    print("fixed seed %d, fresh seed %d" % (FIXED_SEED, fresh))
    rng_fixed, rng_fresh = random.Random(FIXED_SEED), random.Random(fresh)
    cases = [case(rng_fixed) for _ in range(FIXED_CASES)] + [case(rng_fresh) for _ in range(FRESH_CASES)]
    failures = 0
    with tempfile.TemporaryDirectory() as home:
        for numbers in NUMBERS:
            ref = blocks(run_zelk(zelk, script(cases, "POLY", numbers, 1), home))
            if "end" not in ref:
                print("POLY in %s did not reach the end of its script" % numbers)
                failures += 1
                continue
            for mode in MODES:
                alone = ref if mode == "POLY" else None
                for workers in WORKERS:
                    if mode == "POLY" and workers == 1:
                        continue
                    got = blocks(run_zelk(zelk, script(cases, mode, numbers, workers), home))
                    if workers == 1:
                        alone = got
                    for k, (setup, stmt) in enumerate(cases):
                        a, b = ref.get(str(k)), got.get(str(k))
                        # every worker count prints the mode's own text, to the
                        # last digit
                        c = alone.get(str(k))
                        if same(a, b, numbers) and (workers == 1 or b == c):
                            continue
                        failures += 1
                        if failures <= 25:
                            seed = "fixed seed" if k < FIXED_CASES else "fresh seed %d" % fresh
                            print("case %d (%s), %s, %s, %d workers:\n  %s\n  %s" % (k, seed, numbers, mode, workers,
                                                                               setup, stmt))
                            print("  POLY on 1 worker:\n    " + (a or "(nothing)").replace("\n", "\n    "))
                            if workers > 1:
                                print("  %s on 1 worker:\n    " % mode + (c or "(nothing)").replace("\n", "\n    "))
                            print("  %s:\n    " % mode + (b or "(nothing)").replace("\n", "\n    "))
    total = len(cases) * len(NUMBERS) * (len(MODES) * len(WORKERS) - 1)
    print("%d of %d comparisons differ" % (failures, total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
