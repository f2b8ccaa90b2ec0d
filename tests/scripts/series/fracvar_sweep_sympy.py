#!/usr/bin/env python3
"""Fraction variables through every word that takes a series, judged by
SymPy: random cases, half from a fixed seed and half from a seed drawn at
each run (both printed when a case fails). Each case has its own one to three
variables, each declared by fracvar or not (some cases declare none), random
polynomials in them and a fraction whose denominator holds only the fraction
variables. Each word's result r is printed, then r - reference, where the
reference is SymPy's value typed in the same session: it must print 0, that
is the result is in the session's own variables. The printed r must never
hold one variable twice in a monomial, nor one variable both in a fraction
and in the monomial it multiplies, nor two terms of one monomial.
The words: arithmetic, div, gcd (twice: SymPy judges the printed gcd, then a
second session checks that the gcd combines with what is typed), coef_factor,
resultant, deriv, integ, subst, the Poisson bracket, coef_num, evalnum, conj,
real, imag, the truncated quotient, real power, logarithm and exponential, an
integral power, and the C and Fortran exports (read back by SymPy); an
integral in a variable of the denominator is refused by a message that says
so. Exit 77 (skipped) when SymPy is absent.
Usage: fracvar_sweep_sympy.py <zelk> [seed]"""
import os
import random
import re
import subprocess
import sys
import tempfile

try:
    import sympy
except ImportError:
    print("sympy is not installed: the fraction variables are not swept against SymPy")
    sys.exit(77)

CASES = 16


def rpoly(rng, vs, maxdeg, terms, integer=False):
    """A random non-zero polynomial in vs, rational coefficients unless integer."""
    while True:
        p = 0
        for _ in range(terms):
            m = 1
            for v in vs:
                m *= v ** rng.randint(0, maxdeg)
            c = rng.randint(-6, 6)
            p += (c if integer else sympy.Rational(c, rng.choice([1, 1, 2, 3]))) * m
        p = sympy.expand(p)
        if p != 0:
            return p


def nonconstant(rng, vs, maxdeg, terms, integer=False):
    while True:
        p = rpoly(rng, vs, maxdeg, terms, integer)
        if p.free_symbols:
            return p


def ptext(p):
    return str(sympy.expand(p)).replace("**", "^").replace("I", "i")


def text(e):
    """e as zelk reads it: a polynomial, or numerator over denominator."""
    n, d = sympy.fraction(sympy.cancel(sympy.together(e)))
    n, d = sympy.expand(n), sympy.expand(d)
    return f"({ptext(n)})" if d == 1 else f"(({ptext(n)})/({ptext(d)}))"


class Case:
    def __init__(self, c, rng):
        self.c = c
        n = rng.randint(1, 3)
        self.names = [f"{l}{c}" for l in "uvw"[:n]]
        self.vs = [sympy.Symbol(n) for n in self.names]
        # some cases declare no fraction variable at all
        declare = rng.random() < 0.85
        self.frac = [v for v in self.vs if declare and rng.random() < 0.6]
        if declare and not self.frac:
            self.frac = [rng.choice(self.vs)]
        self.t = sympy.Symbol(f"t{c}")
        self.rng = rng

    def fraction(self, exclude=None):
        """N/D, D in the fraction variables (but exclude) alone, 1 without any."""
        rng = self.rng
        n = rpoly(rng, self.vs, 2, rng.randint(1, 3))
        dv = [v for v in self.frac if v != exclude]
        return n / nonconstant(rng, dv, 2, rng.randint(1, 3)) if dv else n


def items(case):
    """(key, statements, zelk expression of r, SymPy reference or None)."""
    rng, vs, c = case.rng, case.vs, case.c
    F, P, Q = case.fraction(), rpoly(rng, vs, 2, 3), rpoly(rng, vs, 1, 2)
    out = [("ar", "", f"{text(P)}*{text(Q)} - {text(F)}^2 + 3*{text(F)}*{text(P)}", P * Q - F**2 + 3 * F * P)]
    v0 = vs[0]
    A, B = nonconstant(rng, [v0], 4, 4), nonconstant(rng, [v0], 2, 3)
    q, r = sympy.div(A, B, v0)
    out.append(("dq", f"div({text(A)}, {text(B)}, Q{c}, R{c})$", f"Q{c}", q))
    out.append(("dr", "", f"R{c}", r))
    G = nonconstant(rng, vs[:2], 1, 2, True)
    GA, GB = sympy.expand(G * rpoly(rng, vs[:2], 1, 2, True)), sympy.expand(G * rpoly(rng, vs[:2], 1, 2, True))
    out.append(("gcd", "", f"gcd({text(GA)}, {text(GB)})", ("gcd", sympy.gcd(GA, GB))))
    A = nonconstant(rng, [v0], 3, 3) * nonconstant(rng, [v0], 1, 2)
    out.append(("fac", f"coef_factor({text(A)}, F{c}, E{c})$ r{c} = 1$ for k = 1 to size(F{c}) {{ r{c} = r{c}*F{c}[k]^E{c}[k]$ }};",
                f"r{c}", A))
    v = rng.choice(vs)
    RA, RB = nonconstant(rng, vs[:2], 2, 2), nonconstant(rng, vs[:2], 1, 2)
    if v in RA.free_symbols and v in RB.free_symbols:
        out.append(("res", "", f"resultant({text(RA)}, {text(RB)}, {v})", sympy.resultant(RA, RB, v)))
    out.append(("der", "", f"deriv({text(F)}, {v})", sympy.diff(F, v)))
    Fi = case.fraction(exclude=v)
    out.append(("int", "", f"integ({text(Fi)}, {v})", sympy.integrate(sympy.numer(sympy.together(Fi)), v)
                / sympy.denom(sympy.together(Fi))))
    # a value in other variables goes into a denominator only when they are fraction variables
    den = sympy.denom(sympy.together(F))
    S = rpoly(rng, case.frac if v in den.free_symbols else vs, 1, 2)
    if sympy.expand(den.subs(v, S)) != 0:
        out.append(("sub", "", f"subst({text(F)}, {v}, {text(S)})", F.subs(v, S)))
    if len(vs) >= 2:
        qv, pv = vs[0], vs[1]
        # operands that hold no variable of the pairs: the bracket is refused,
        # as it would be zero whatever the pairs
        held = {qv, pv} & (sympy.sympify(F).free_symbols | sympy.sympify(P).free_symbols)
        out.append(("pb", f"canonvar(({qv}, {pv}))$", f"{{{text(F)}, {text(P)}}}",
                    sympy.diff(F, qv) * sympy.diff(P, pv) - sympy.diff(F, pv) * sympy.diff(P, qv) if held
                    else ("refused", "canonical pairs")))
    for a in range(-2, 3):
        if sympy.expand(den.subs(v, a)) != 0:
            out.append(("num", "", f"coef_num({text(F)}, ({v}, {a}))", F.subs(v, a)))
            break
    # every variable valued at three points where the denominator stays non-zero
    for _ in range(20):
        pts = [[rng.randint(-3, 3) for _ in range(3)] for _ in vs]
        at = [dict(zip(vs, [p[k] for p in pts])) for k in range(3)]
        if all(den.subs(a) != 0 for a in at):
            vals = [F.subs(a) for a in at]
            pairs = ", ".join(f"({x}, vnumR[{p[0]}:{p[1]}:{p[2]}])" for x, p in zip(vs, pts))
            out.append(("ev", "", f"evalnum({text(F)}, REAL, {pairs})", ("values", vals)))
            break
    Z = f"({text(P)} + i*{text(F)})"
    out.append(("cj", "", f"conj{Z}", P - sympy.I * F))
    out.append(("re", "", f"real{Z}", P))
    out.append(("im", "", f"imag{Z}", F))
    t = case.t
    on, off = f"T{c} = ({{{t}, 3}})$ usetronc(T{c})$", "usetronc$"
    out.append(("tq", on, f"1/(1 + {t}*{text(F)})", sum((-F) ** k * t**k for k in range(4)), off))
    out.append(("tp", on, f"(1 + {t}*{text(F)})^(1/2)",
                sum(sympy.binomial(sympy.Rational(1, 2), k) * F**k * t**k for k in range(4)), off))
    out.append(("tl", on, f"log(1 + {t}*{text(F)})", sum((-1) ** (k + 1) * F**k * t**k / k for k in range(1, 4)), off))
    out.append(("te", on, f"exp({t}*{text(F)})", sum(F**k * t**k / sympy.factorial(k) for k in range(4)), off))
    out.append(("pw", "", f"({text(F)} + {t})^3", (F + t) ** 3))
    out.append(("exp", f'x{c} = {text(F)}$ sauve_c(x{c}, "c{c}.c")$', f"x{c}", ("export", F, f"c{c}.c")))
    out.append(("fo", f'y{c} = {text(F)}$ sauve_fortran(y{c}, "f{c}.f")$', f"y{c}", ("export", F, f"f{c}.f")))
    # a variable that is no fraction variable put into a denominator, and an
    # integral in a variable of the denominator, refused by name
    # (the denominator in lowest terms: a factor that cancels holds nothing)
    inden = [x for x in case.frac if x in sympy.denom(sympy.cancel(F)).free_symbols]
    if inden:
        x = rng.choice(inden)
        # t is no fraction variable: the fraction holds it as the arithmetic would, no session value to type
        out.append(("rs", "", f"subst({text(F)}, {x}, {t} + 1)", ("form",)))
        out.append(("ri", "", f"integ({text(F)}, {x})", ("refused", "integration variable", str(x))))
    return out


def run_zelk(zelk, script, home):
    with open(os.path.join(home, "sweep.t"), "w") as f:
        f.write(script)
    env = {"LANG": "en", "HOME": home, "PATH": os.environ.get("PATH", ""),
           "ZELKDIR": os.path.dirname(zelk), "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1")}
    # the messages in their place among the values
    r = subprocess.run([zelk, "sweep.t"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
                       cwd=home, timeout=600)
    return r.stdout


def blocks(out, errors):
    """The printed lines after each "case N k" marker, per (N, k); None after an
    error, whose message goes into errors."""
    got, key = {}, None
    for line in out.splitlines():
        m = re.search(r'"case (\d+) (\w+)"', line)
        if m:
            key = (int(m.group(1)), m.group(2))
            got[key] = []
            continue
        if key is None or got[key] is None:
            continue
        if "ZELK[" in line:
            errors[key] = line
            got[key] = None
            continue
        if "Information :" in line:
            got[key] = None
            continue
        if line.strip():
            got[key].append(line.rstrip())
    return got


VAR = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
FACTOR = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)(?:\*\*(-?\d+))?")


def form_faults(lines):
    """What the printed terms of a series break: a variable twice in a monomial,
    a variable both in a fraction and in its monomial, two terms of one monomial.
    Each printed line is a term; a fraction coefficient is in parentheses."""
    faults, seen = [], {}
    for line in lines:
        term, outside, inside, depth = line.strip(), "", "", 0
        for ch in term:
            depth += ch == "("
            if depth:
                inside += ch
            else:
                outside += ch
            depth -= ch == ")"
        mono = [(m.group(1), int(m.group(2) or 1)) for m in FACTOR.finditer(outside) if m.group(1) != "i"]
        names = [n for n, _ in mono]
        if len(set(names)) != len(names):
            faults.append(f"a variable twice in the monomial of {term!r}")
        both = set(names) & (set(VAR.findall(inside)) - {"i"})
        if both:
            faults.append(f"{sorted(both)} both in the fraction and in the monomial of {term!r}")
        key = tuple(sorted(mono))
        if key in seen:
            faults.append(f"two terms of one monomial: {seen[key]!r} and {term!r}")
        seen[key] = term
    return faults


def zelk_value(lines):
    """A printed series as SymPy reads it (the value's name, when shown, dropped)."""
    s = " ".join(lines)
    s = re.sub(r"^\s*\w+(\([^)]*\))?\s*=\s*", "", s)
    return sympy.sympify(s.replace("^", "**"), locals={"i": sympy.I})


def read_export(path):
    """The value of a C or Fortran export as SymPy reads it."""
    with open(path) as f:
        s = f.read()
    if path.endswith(".c"):
        s = s.split("=", 1)[1].rsplit(";", 1)[0]
        s = re.sub(r"pow\(([^,]+), \(double\)(-?\d+)\)", r"(\1)**(\2)", s)
    else:
        s = s.split("=", 1)[1].replace("&", " ")
        s = re.sub(r"(\d)D([+-]?\d+)", r"\1e\2", s)
    return sympy.sympify(s.replace("\n", " "), rational=True)


def same_at_points(a, b, vs, rng):
    for _ in range(5):
        at = {v: sympy.Rational(rng.randint(5, 40), rng.randint(3, 7)) for v in vs}
        x, y = a.subs(at), b.subs(at)
        if not y.is_finite:
            continue
        if abs(float(x) - float(y)) > 1e-9 * (1 + abs(float(y))):
            return False
    return True


def main():
    zelk = os.path.realpath(sys.argv[1])
    # a second argument replays a drawn seed
    fixed = 20270101
    drawn = int(sys.argv[2]) if len(sys.argv) > 2 else random.SystemRandom().randrange(1 << 30)
    cases, script = [], "_modenum = NUMRATMP$\n"
    for c in range(1, CASES + 1):
        case = Case(c, random.Random((fixed if c <= CASES // 2 else drawn) * 1000 + c))
        script += f"s{c} = {' + '.join(case.names)} + {case.t}$\n"
        if case.frac:
            script += f"fracvar({', '.join(map(str, case.frac))})$\n"
        case.items = items(case)
        for it in case.items:
            key, pre, expr, ref = it[:4]
            post = it[4] if len(it) > 4 else ""
            body = f"{pre} r = {expr}$ \"case {c} {key}\"; r + 0;"
            if not isinstance(ref, tuple):
                body += f" \"case {c} {key}0\"; r - {text(ref)};"
            elif ref[0] == "values":
                body = f"{pre} \"case {c} {key}\"; afftab({expr});"
            elif ref[0] == "refused":
                body = f"{pre} \"case {c} {key}\"; {expr};"
            elif ref[0] == "form":
                body = f"{pre} r = {expr}$ \"case {c} {key}\"; r + 0;"
            script += f"try {{ {body} }} catch {{ }};\n{post}\n"
        cases.append(case)
    script += '"case 0 stop";\n'
    bad, second = [], "_modenum = NUMRATMP$\n"
    with tempfile.TemporaryDirectory() as home:
        out = run_zelk(zelk, script, home)
        errors = {}
        got = blocks(out, errors)
        for case in cases:
            c = case.c
            for it in case.items:
                key, ref = it[0], it[3]
                lines = got.get((c, key))
                if isinstance(ref, tuple) and ref[0] == "refused":
                    msg = errors.get((c, key), "")
                    if not all(w in msg for w in ref[1:]):
                        bad.append(f"case {c} {key}: not refused by a message naming {ref[1:]} ({msg!r}, {lines!r})")
                    continue
                if lines is None:
                    bad.append(f"case {c} {key}: an error instead of a value")
                    continue
                if not isinstance(ref, tuple) or ref[0] in ("gcd", "export", "form"):
                    bad += [f"case {c} {key}: {f}" for f in form_faults(lines)]
                if not isinstance(ref, tuple):
                    d = got.get((c, key + "0"))
                    if d is None or [x.strip() for x in d] != ["0"]:
                        bad.append(f"case {c} {key}: zelk's value less SymPy's is {d!r}, not 0")
                elif ref[0] == "gcd":
                    z = zelk_value(lines)
                    if sympy.cancel(z / ref[1]).free_symbols:
                        bad.append(f"case {c} gcd: {z} is not SymPy's {ref[1]} times a number")
                    expr = [it[2] for it in case.items if it[0] == "gcd"][0]
                    second += f"s{c} = {' + '.join(case.names)}$\n"
                    if case.frac:
                        second += f"fracvar({', '.join(map(str, case.frac))})$\n"
                    second += f'try {{ r = {expr}$ "case {c} gcd0"; r - ({ptext(z)}); }} catch {{ }};\n'
                elif ref[0] == "values":
                    try:
                        nums = [sympy.sympify(x.strip(" []")) for x in lines]
                        far = len(nums) != 3 or any(abs(complex(a) - complex(b)) > 1e-9 * (1 + abs(complex(b)))
                                                    for a, b in zip(nums, ref[1]))
                    except (TypeError, ValueError, sympy.SympifyError):
                        nums, far = lines, True
                    if far:
                        bad.append(f"case {c} ev: zelk's values {nums}, SymPy's {ref[1]}")
                elif ref[0] == "export":
                    try:
                        # the exports write their numbers as doubles: compared at points
                        e = read_export(os.path.join(home, ref[2]))
                        if not same_at_points(e, ref[1], case.vs, case.rng):
                            bad.append(f"case {c} {key}: the export reads {e}, not {ref[1]}")
                    except (OSError, IndexError, TypeError, sympy.SympifyError) as err:
                        bad.append(f"case {c} {key}: the export is not read back ({err})")
        out2 = run_zelk(zelk, second + '"case 0 stop";\n', home)
        got2 = blocks(out2, {})
        # the checked build's reports come after the last marker
        for o in (out, out2):
            m = re.search(r".*(Sanitizer|runtime error:).*", o)
            if m:
                bad.append(f"the checked build reports: {m.group(0)}")
        for case in cases:
            if any(it[0] == "gcd" for it in case.items) and not any(f"case {case.c} gcd:" in b for b in bad):
                d = got2.get((case.c, "gcd0"))
                if d is None or [x.strip() for x in d] != ["0"]:
                    bad.append(f"case {case.c} gcd: the gcd less its printed form is {d!r}, not 0")
        if bad:
            print(f"zelk and SymPy disagree (cases 1-{CASES // 2} from seed {fixed}, "
                  f"{CASES // 2 + 1}-{CASES} from seed {drawn}):")
            print("\n".join(bad))
            print("--- the script\n" + script + "--- zelk's output\n" + out)
            sys.exit(1)
    n = sum(len(case.items) for case in cases)
    print(f"{n} results of {CASES} cases agree with SymPy, in the session's variables (seeds {fixed} and {drawn})")


main()
