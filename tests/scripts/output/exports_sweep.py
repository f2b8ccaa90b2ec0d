#!/usr/bin/env python3
"""Random series of every kind through every export, read back by its own program.

Each case is a random series: doubles, exact rationals (NUMRATMP), machine
rationals real and complex (NUMRAT), complex doubles, the quad mode's
numbers, Poisson series in the exponential W of an angle, and rational
fractions. zelk writes it with sauve_tex (in each of the nine display styles),
sauve_ml, sauve_fortran and sauve_c, and gives its own value at random
points with coef_num. Then:

- every export, parsed here (TeX and MathML by readers in this file, C and
  Fortran by an expression reader) and evaluated in exact rational arithmetic
  at the point, equals exactly the series evaluated exactly with the numbers
  zelk holds (the double of an exact rational is the one zelk converts it to):
  every number of every export reads back as zelk's own number, to the last
  bit, and every term is where it should be;
- the C export compiled with gcc, with <complex.h> and, for a series with no
  complex number in it, without, and the Fortran export compiled with
  gfortran, give bit for bit the double that the same expression gives when
  evaluated here in the order its language evaluates it (left to right, the
  powers of C as pow for a real and as the products written, those of Fortran
  as libgcc's __powidf2 for a real and gfortran's chains of products for a
  complex, on the inverse when negative, complex division by Smith's formulas
  that both compilers use): the compiled program computes the mathematical
  value of what the export wrote, a complex power included;
- the compiled value agrees with zelk's coef_num within 64 units of the last
  place of the series taken with the magnitudes of its numbers: zelk sums by
  nested polynomials and the export term by term, so the two orders round
  differently there and only there.

Half the cases come from a fixed seed, half from a seed drawn at each run,
printed when a case fails. Exit 77 (skipped) when gcc or gfortran is absent.
"""
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from fractions import Fraction

ZELK = os.path.abspath(sys.argv[1])
MISSING = [p for p in ("gcc", "gfortran") if shutil.which(p) is None]
if MISSING:
    print("%s not installed: the exports are not compiled" % " and ".join(MISSING))
    sys.exit(77)


# ---------------------------------------------------------------- numbers

class Cx:
    """An exact complex number (two Fractions) or a complex double (two floats)."""

    def __init__(self, re, im=0):
        self.re, self.im = re, im

    @staticmethod
    def of(v):
        return v if isinstance(v, Cx) else Cx(v, 0 * v)

    def __add__(a, b):
        b = Cx.of(b)
        return Cx(a.re + b.re, a.im + b.im)

    def __sub__(a, b):
        b = Cx.of(b)
        return Cx(a.re - b.re, a.im - b.im)

    def __mul__(a, b):
        b = Cx.of(b)
        return Cx(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re)

    def __neg__(a):
        return Cx(-a.re, -a.im)

    def __eq__(a, b):
        b = Cx.of(b)
        return a.re == b.re and a.im == b.im

    def __repr__(self):
        return "(%r, %r)" % (self.re, self.im)


def add(a, b):
    if isinstance(a, Cx) or isinstance(b, Cx):
        return Cx.of(a) + b
    return a + b


def sub(a, b):
    if isinstance(a, Cx) or isinstance(b, Cx):
        return Cx.of(a) - b
    return a - b


def mul(a, b):
    # a real operand multiplies both parts (C's real * complex, and the same
    # value as the full product with a zero part)
    if isinstance(a, Cx) and isinstance(b, Cx):
        return a * b
    if isinstance(a, Cx):
        return Cx(a.re * b, a.im * b)
    if isinstance(b, Cx):
        return Cx(a * b.re, a * b.im)
    return a * b


def div(a, b):
    if not isinstance(b, Cx):
        if isinstance(a, Cx):
            return Cx(a.re / b, a.im / b) if isinstance(b, Fraction) else cdiv(a, Cx(b, 0.0))
        return a / b
    a = Cx.of(a)
    if isinstance(b.re, Fraction):
        d = b.re * b.re + b.im * b.im
        return Cx((a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d)
    return cdiv(a, b)


def cdiv(a, b):
    """Smith's division, in the order of libgcc's __divdc3 and gfortran's inline one."""
    ar, ai, br, bi = float(a.re), float(a.im), b.re, b.im
    if abs(br) < abs(bi):
        ratio = br / bi
        den = br * ratio + bi
        return Cx((ar * ratio + ai) / den, (ai * ratio - ar) / den)
    ratio = bi / br
    den = bi * ratio + br
    return Cx((ai * ratio + ar) / den, (ai - ar * ratio) / den)


def neg(a):
    return -a


def exact(v):
    if isinstance(v, Cx):
        return Cx(Fraction(v.re), Fraction(v.im))
    return Fraction(v)


def same(a, b):
    return Cx.of(a) == Cx.of(b)


def trunc_double(q):
    """The double GMP's mpq_get_d gives: q rounded toward zero."""
    d = float(q)
    if abs(Fraction(d)) > abs(q):
        d = math.nextafter(d, 0.0)
    return d


def bits(v):
    v = Cx.of(v)
    return "%s%+si" % (float(v.re).hex(), float(v.im).hex())


# ---------------------------------------------------------------- random series

REALVARS = ["x", "y", "z"]
FRACVARS = ["u", "v", "t"]


def rand_double(g):
    return g.choice([1, -1]) * g.uniform(0.05, 20) * 10.0 ** g.randint(-4, 4)


def rand_fraction(g):
    return Fraction(g.randint(-999, 999) or 1, g.randint(1, 999))


def rand_coef(g, kind):
    if kind == "fraction":
        # zelk brings the parts over one denominator in doubles: numbers of
        # few bits keep those sums and products exact
        return g.choice([1, -1]) * g.randint(1, 1 << 20) / 2.0 ** g.randint(0, 12)
    if kind == "exact":
        return rand_fraction(g)
    if kind == "rational":
        return Cx(rand_fraction(g), rand_fraction(g)) if g.random() < 0.5 else rand_fraction(g)
    if kind in ("complex", "poisson", "quad") and g.random() < 0.7:
        return Cx(rand_double(g), rand_double(g))
    return rand_double(g)


def zelk_number(c):
    if isinstance(c, Fraction):
        return "(%d/%d)" % (c.numerator, c.denominator)
    if isinstance(c, Cx):
        return "(%s + %s*I)" % (zelk_number(c.re), zelk_number(c.im))
    return "(%r)" % c


def zelk_monomial(m, names):
    return "".join("*%s^(%d)" % (v, e) for v, e in zip(names, m) if e)


def make_case(g, kind):
    """The series as terms {exponents: coefficient} over `names`, a zelk
    statement building it, and for fractions the parts kept apart."""
    if kind == "poisson":
        names = ["W", "x"]
        draw = lambda: (g.randint(-3, 3), g.randint(0, 3))
    elif kind == "fraction":
        # the fractions' variables, the first one declared by fracvar
        names = FRACVARS[:g.randint(1, 3)]
        draw = lambda: tuple(g.randint(0, 3) for _ in names)
    else:
        names = REALVARS[:g.randint(1, 3)]
        draw = lambda: tuple(g.randint(-2, 4) for _ in names)
    n = g.randint(1, 45 if g.random() < 0.3 else 12)
    terms = {}
    for _ in range(n):
        terms[draw()] = rand_coef(g, kind)
    # a series in its variables: an exact constant evaluates to an exact
    # number, which print does not write as a double
    if all(not any(m) for m in terms):
        terms[(1,) + (0,) * (len(names) - 1)] = rand_coef(g, kind)
    text = " + ".join(zelk_number(c) + zelk_monomial(m, names) for m, c in terms.items())
    case = {"kind": kind, "names": names, "terms": terms, "text": text}
    if kind == "fraction":
        # a denominator in u alone that stays away from zero on [-1, 1]
        den = {(0,) + (0,) * (len(names) - 1): float(g.randint(5, 9))}
        for k in range(1, g.randint(1, 3) + 1):
            den[(k,) + (0,) * (len(names) - 1)] = float(g.randint(-1, 1) or 1)
        extra = {}
        for _ in range(g.randint(0, 4)):
            extra[draw()] = rand_coef(g, kind)
        case["den"], case["extra"] = den, extra
        dtext = " + ".join(zelk_number(c) + zelk_monomial(m, names) for m, c in den.items())
        etext = " + ".join(zelk_number(c) + zelk_monomial(m, names) for m, c in extra.items()) or "0"
        case["text"] = "(%s)/(%s) + %s" % (text, dtext, etext)
    return case


def poly_value(terms, names, point, coefval):
    v = Fraction(0)
    for m, c in terms.items():
        t = coefval(c)
        for name, e in zip(names, m):
            for _ in range(abs(e)):
                t = mul(t, point[name]) if e > 0 else div(t, point[name])
        v = add(v, t)
    return v


def exact_value(case, point, exportdouble):
    """The series at the point in exact arithmetic, with the numbers zelk holds
    (exportdouble: those of an export in doubles, where an exact rational is
    the double zelk converts it to)."""
    def todouble(q):
        # GMP's conversion truncates, the machine rational's divides
        return Fraction(trunc_double(q) if case["kind"] == "exact" else float(q))

    def coefval(c):
        if isinstance(c, Cx) and isinstance(c.re, Fraction):
            return Cx(todouble(c.re), todouble(c.im)) if exportdouble else c
        if isinstance(c, Fraction):
            return todouble(c) if exportdouble else c
        return exact(c)
    pt = {k: exact(v) for k, v in point.items()}
    v = poly_value(case["terms"], case["names"], pt, coefval)
    if case["kind"] == "fraction":
        v = add(div(v, poly_value(case["den"], case["names"], pt, coefval)),
                poly_value(case["extra"], case["names"], pt, coefval))
    return v


def rand_point(g, case):
    p = {}
    for name in case["names"]:
        if name == "W":
            t = g.uniform(-math.pi, math.pi)
            p[name] = Cx(math.cos(t), math.sin(t))
        else:
            p[name] = g.choice([1, -1]) * g.uniform(0.2, 1.0)
    return p


# ---------------------------------------------------------------- readers

def evaluate(t, point, mode):
    """The value of a tree read from an export: ('num', text), ('frac', n, d),
    ('var', name), ('i',), ('neg', a), (op, a, b) with op in + - * /,
    ('pow', a, k) for C's pow, ('ipow', a, k) for an integer power of Fortran
    or of a reader, ('cplx', re, im). mode 'exact': in Fractions; 'c' or
    'fortran': in doubles, in that language's order."""
    k = t[0]
    if k == "num":
        s = t[1].replace("D", "E").replace("d", "e")
        # a reader's number is the double nearest to the decimal text
        return Fraction(float(s)) if mode == "exact" else float(s)
    if k == "frac":
        return Fraction(int(t[1]), int(t[2])) if mode == "exact" else float(t[1]) / float(t[2])
    if k == "var":
        v = point[t[1]]
        return exact(v) if mode == "exact" else v
    if k == "i":
        return Cx(Fraction(0), Fraction(1)) if mode == "exact" else Cx(0.0, 1.0)
    if k == "neg":
        return neg(evaluate(t[1], point, mode))
    if k == "cplx":
        re, im = evaluate(t[1], point, mode), evaluate(t[2], point, mode)
        return Cx(re, im)
    if k in "+-*/":
        a, b = evaluate(t[1], point, mode), evaluate(t[2], point, mode)
        return {"+": add, "-": sub, "*": mul, "/": div}[k](a, b)
    if k in ("pow", "ipow"):
        a, n = evaluate(t[1], point, mode), t[2]
        if mode == "exact":
            r = Fraction(1)
            for _ in range(abs(n)):
                r = mul(r, a)
            return r if n >= 0 else div(Fraction(1), r)
        if k == "pow" and not isinstance(a, Cx):
            return math.pow(a, float(n))
        if k == "pow":
            raise ValueError("pow of a complex value, whose imaginary part C drops")
        if not isinstance(a, Cx):
            # a real power is libgcc's __powidf2: squares, the inverse last
            r = powidf2(a, abs(n))
            return r if n >= 0 else 1.0 / r
        # a complex one gfortran's chain of products, on the inverse when
        # the power is negative
        if n < 0:
            a = div(Cx(1.0, 0.0), a)
        return powi(a, abs(n))
    raise ValueError("unknown node %r" % (t,))


# gfortran's chains for constant integer powers of complex values (its table
# powi_table):
# x^n = x^(n - k) * x^k with k = POWI[n]
POWI = [0, 1, 1, 2, 2, 3, 3, 4, 4, 6, 5, 6, 6, 10, 7, 9]


def powidf2(x, n):
    r = x if n % 2 else 1.0
    n >>= 1
    while n:
        x = x * x
        if n % 2:
            r = r * x
        n >>= 1
    return r


def powi(a, n):
    if n == 0:
        return 1.0
    if n == 1:
        return a
    k = POWI[n]
    return mul(powi(a, n - k), powi(a, k))


TOKEN = re.compile(r"\s*(?:(\d+\.?\d*(?:[EeDd][+-]?\d+)?)|(_Complex_I)|(\(double\))|([A-Za-z_]\w*)|(\*\*|[-+*/(),;=]))")


def tokens(text):
    out, pos = [], 0
    text = text.rstrip()
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError("cannot read %r" % text[pos:pos + 30])
        pos = m.end()
        num, ci, dbl, name, op = m.groups()
        out.append(("num", num) if num else ("i",) if ci else ("dbl",) if dbl else ("name", name) if name else ("op", op))
    return out


class SourceParser:
    """C and Fortran right-hand sides: sums of products with unary signs."""

    def __init__(self, toks, fortran):
        self.t, self.p, self.fortran = toks, 0, fortran

    def peek(self, *ops):
        return self.p < len(self.t) and self.t[self.p][0] == "op" and self.t[self.p][1] in ops

    def eat(self, op):
        if not self.peek(op):
            raise ValueError("expected %s at %r" % (op, self.t[self.p:self.p + 5]))
        self.p += 1

    def chain(self, a, ops, operand):
        """a op operand op operand ..., left to right."""
        while self.peek(*ops):
            op = self.t[self.p][1]
            self.p += 1
            a = (op, a, operand())
        return a

    def expr(self):
        return self.chain(self.unary(), "+-", self.term)

    def term(self):
        return self.chain(self.factor(), "*/", self.factor)

    def unary(self):
        # a sign before the first term of a sum (C and Fortran alike bind it
        # to the whole first product)
        if self.peek("+"):
            self.p += 1
            return self.term()
        if self.peek("-"):
            self.p += 1
            return ("neg", self.term())
        return self.term()

    def integer(self):
        """A signed integer exponent."""
        sign = -1 if self.peek("-") else 1
        self.p += 1 if self.peek("-", "+") else 0
        n = sign * int(self.t[self.p][1])
        self.p += 1
        return n

    def factor(self):
        a = self.primary()
        if self.fortran and self.peek("**"):
            self.p += 1
            if self.peek("("):
                self.p += 1
                n = self.integer()
                self.eat(")")
            else:
                n = self.integer()
            a = ("ipow", a, n)
        return a

    def primary(self):
        tok = self.t[self.p]
        if tok[0] == "op" and tok[1] in "+-":
            self.p += 1
            a = self.factor()
            return a if tok[1] == "+" else ("neg", a)
        self.p += 1
        if tok[0] == "num":
            return ("num", tok[1])
        if tok[0] == "i":
            return ("i",)
        if tok[0] == "name" and tok[1] == "pow":
            self.eat("(")
            base = self.expr()
            self.eat(",")
            if self.t[self.p][0] != "dbl":
                raise ValueError("pow without (double)")
            self.p += 1
            n = self.integer()
            self.eat(")")
            return ("pow", base, n)
        if tok[0] == "name":
            return ("var", tok[1])
        if tok == ("op", "("):
            a = self.expr()
            if self.fortran and self.peek(","):
                self.p += 1
                b = self.expr()
                self.eat(")")
                return ("cplx", a, b)
            self.eat(")")
            return a
        raise ValueError("unexpected %r" % (tok,))


def read_c(text, name):
    body = text.strip()
    head = name + " ="
    if not body.startswith(head) or not body.endswith(";"):
        raise ValueError("not an assignment to %s: %r" % (name, body[:40]))
    toks = tokens(body[len(head):-1])
    p = SourceParser(toks, False)
    t = p.expr()
    if p.p != len(toks):
        raise ValueError("C text left over: %r" % toks[p.p:p.p + 5])
    return t


def fortran_statements(text):
    """The statements of a fixed-form file: columns 7 to 72, continuation lines
    joined, blanks dropped."""
    stmts = []
    for line in text.split("\n"):
        if not line.strip():
            continue
        if len(line) > 72 and line[72] != "&":
            raise ValueError("text past column 72: %r" % line)
        if line.startswith("     &"):
            stmts[-1] += line[6:72]
        else:
            stmts.append(line[6:72])
    return ["".join(s.split()) for s in stmts]


def read_fortran(text, name):
    """The series as a tree: the first statement assigns, each later one adds."""
    total = None
    for s in fortran_statements(text):
        lhs, rhs = s.split("=", 1)
        if lhs != name:
            raise ValueError("statement for %r" % lhs)
        if total is None:
            toks = tokens(rhs)
            p = SourceParser(toks, True)
            total = p.expr()
            if p.p != len(toks):
                raise ValueError("Fortran text left over: %r" % toks[p.p:p.p + 5])
        elif not rhs.startswith(name):
            raise ValueError("a restart that does not add: %r" % rhs[:30])
        else:
            total = rebuild_sum(total, rhs[len(name):])
    return total


def rebuild_sum(total, rhs):
    toks = tokens(rhs)
    p = SourceParser(toks, True)
    t = p.chain(total, "+-", p.term)
    if p.p != len(toks):
        raise ValueError("Fortran text left over: %r" % toks[p.p:p.p + 5])
    return t


TEX_TOKEN = re.compile(r"\s*(?:(\d+\.?\d*(?:[eE][+-]?\d+)?)|(\\frac|\\imath)|([A-Za-z])|(\^\{-?\d+\})|([-+(){}]))")


def tex_tokens(text):
    out, pos = [], 0
    while pos < len(text):
        if text[pos].isspace():
            pos += 1
            continue
        m = TEX_TOKEN.match(text, pos)
        if not m:
            raise ValueError("cannot read TeX %r" % text[pos:pos + 30])
        pos = m.end()
        num, cmd, name, power, op = m.groups()
        out.append(("num", num) if num else (cmd,) if cmd else ("name", name) if name else
                   ("pow", int(power[2:-1])) if power else ("op", op))
    return out


def read_tex(text, name):
    """A TeX display formula of any style, as a tree."""
    body = text.strip()
    if not body.startswith("$$") or not body.endswith("$$"):
        raise ValueError("not a display formula")
    body = body[2:-2]
    body = re.sub(r"\\begin\{array\}\{l*r?l*\}", "", body).replace("\\end{array}", "")
    body = body.replace("\\\\", " ").replace("&", " ")
    body = body.strip()
    if not body.startswith(name) or body[len(name):].lstrip()[:1] != "=":
        raise ValueError("no %s = at the start" % name)
    body = body[len(name):].lstrip()[1:]
    toks = tex_tokens(body)
    pos = [0]

    def peek():
        return toks[pos[0]] if pos[0] < len(toks) else None

    def take(want=None):
        t = toks[pos[0]]
        if want and t != want:
            raise ValueError("expected %r, got %r" % (want, t))
        pos[0] += 1
        return t

    def sumof(stop, unsigned_first=False):
        total = None
        while peek() is not None and peek() != stop:
            s = ("op", "+") if unsigned_first and total is None and peek()[0] != "op" else take()
            if s not in (("op", "+"), ("op", "-")):
                raise ValueError("a term without a sign: %r" % (s,))
            t = magnitude()
            t = monomial(t)
            if s == ("op", "-"):
                t = ("neg", t)
            total = t if total is None else ("+", total, t)
        return total if total is not None else ("num", "0")

    def number_or_i():
        t = peek()
        if t and t[0] == "num":
            take()
            if peek() == ("\\imath",):
                take()
                return ("*", ("num", t[1]), ("i",))
            return ("num", t[1])
        if t == ("\\imath",):
            take()
            return ("i",)
        return None

    def magnitude():
        t = peek()
        if t == ("\\frac",):
            take()
            take(("op", "{"))
            if peek() and peek()[0] == "num" and toks[pos[0] + 1] == ("op", "}"):
                n = take()[1]
                take(("op", "}"))
                take(("op", "{"))
                d = take()[1]
                take(("op", "}"))
                # an imaginary part after the fraction
                if peek() == ("\\imath",):
                    take()
                    return ("*", ("frac", n, d), ("i",))
                return ("frac", n, d)
            num = sumof(("op", "}"))
            take(("op", "}"))
            take(("op", "{"))
            den = sumof(("op", "}"))
            take(("op", "}"))
            return ("/", num, den)
        if t == ("op", "("):
            # a complex number, (re +im\imath ) or ( - re + im \imath  ), or
            # the bracketed coefficient of a semi-distributed row: a sum
            take()
            inner = sumof(("op", ")"), unsigned_first=True)
            take(("op", ")"))
            return inner
        got = number_or_i()
        return got if got else ("num", "1")

    def monomial(t):
        while peek() and peek()[0] == "name":
            v = ("var", take()[1])
            if peek() and peek()[0] == "pow":
                v = ("ipow", v, take()[1])
            t = ("*", t, v)
        return t

    tree = sumof(None)
    if pos[0] != len(toks):
        raise ValueError("TeX left over")
    return tree


def read_mathml(text):
    root = ET.fromstring("<math>" + text.replace("&ImaginaryI;", "ImaginaryI") + "</math>")
    if len(root) != 1:
        raise ValueError("not one expression")

    def walk(e):
        if e.tag == "cn":
            kind = e.get("type")
            if kind == "constant":
                return ("i",)
            if kind in ("rational", "complex-cartesian"):
                a = (e.text or "").strip()
                b = (e[0].tail or "").strip()
                if kind == "rational":
                    return ("frac", a, b)
                return ("cplx", ("num", a), ("num", b))
            return ("num", (e.text or "").strip())
        if e.tag == "ci":
            return ("var", e.text.strip())
        if e.tag != "apply":
            raise ValueError("unknown element %s" % e.tag)
        op, args = e[0].tag, [walk(c) for c in e[1:]]
        if op == "plus":
            t = args[0] if args else ("num", "0")
            for a in args[1:]:
                t = ("+", t, a)
            return t
        if op == "times":
            t = args[0]
            for a in args[1:]:
                t = ("*", t, a)
            return t
        if op == "minus":
            return ("neg", args[0]) if len(args) == 1 else ("-", args[0], args[1])
        if op == "divide":
            return ("/", args[0], args[1])
        if op == "power":
            return ("ipow", args[0], int(args[1][1]))
        raise ValueError("unknown operator %s" % op)

    return walk(root[0])


# ---------------------------------------------------------------- programs

def c_program(body, point, withcomplex):
    lines = ["#include <math.h>", "#include <stdio.h>"]
    if withcomplex:
        lines.append("#include <complex.h>")
    lines.append("int main(void) {")
    for name, v in point.items():
        if isinstance(v, Cx):
            lines.append("  double complex %s = %s + %s*I;" % (name, float(v.re).hex(), float(v.im).hex()))
        else:
            lines.append("  double %s = %s;" % (name, float(v).hex()))
    lines.append("  %s s;" % ("double complex" if withcomplex else "double"))
    lines.append(body)
    if withcomplex:
        lines.append('  printf("%a %a\\n", creal(s), cimag(s));')
    else:
        lines.append('  printf("%a 0x0p+0\\n", s);')
    lines.append("  return 0;\n}")
    return "\n".join(lines) + "\n"


def fortran_number(v):
    return ("%.17e" % v).replace("e", "D")


def fortran_program(body, point):
    lines = ["      program p", "      implicit none", "      complex*16 s"]
    for name, v in point.items():
        lines.append("      %s %s" % ("complex*16" if isinstance(v, Cx) else "double precision", name))
    for name, v in point.items():
        if isinstance(v, Cx):
            lines.append("      %s = dcmplx(%s, %s)" % (name, fortran_number(v.re), fortran_number(v.im)))
        else:
            lines.append("      %s = %s" % (name, fortran_number(v)))
    lines.append(body.rstrip("\n"))
    lines.append("      write(*,'(2ES27.17E3)') dble(s), dimag(s)")
    lines.append("      end")
    return "\n".join(lines) + "\n"


def run(cmd, cwd):
    r = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s%s" % (" ".join(cmd), r.stdout, r.stderr))
    return r.stdout


def compiled_value(kind, body, point, cwd, withcomplex=True):
    if kind == "c":
        with open(os.path.join(cwd, "p.c"), "w") as f:
            f.write(c_program(body, point, withcomplex))
        run(["gcc", "-std=c11", "-O0", "-fno-builtin", "-ffp-contract=off", "-o", "p", "p.c", "-lm"], cwd)
        re_, im = run(["./p"], cwd).split()
        return Cx(float.fromhex(re_), float.fromhex(im))
    with open(os.path.join(cwd, "p.f"), "w") as f:
        f.write(fortran_program(body, point))
    run(["gfortran", "-O0", "-ffp-contract=off", "-o", "p", "p.f"], cwd)
    re_, im = run(["./p"], cwd).split()
    return Cx(float(re_.replace("D", "E")), float(im.replace("D", "E")))


# ---------------------------------------------------------------- the sweep

KINDS = ["double", "exact", "complex", "poisson", "fraction", "rational", "quad"]
def tex_styles(c):
    """Every display style, the semi-distributed ones (6 to 8) over the last
    variable; but a fraction in its denominator's variable alone has no rows
    over that variable (the display refuses it as the export does)."""
    return range(6) if c["names"] == ["u"] else range(9)


MODES = {"exact": "NUMRATMP", "rational": "NUMRAT", "quad": "NUMQUAD"}


def zelk_script(cases):
    out = ['_path = "./"$', "fracvar(u)$"]
    for i, c in enumerate(cases):
        out.append("_modenum = %s$" % MODES.get(c["kind"], "NUMDBL"))
        if c["kind"] == "poisson":
            out.append("W = expi(lam%d, 1, 0)$" % i)
        out.append("s = %s$" % c["text"])
        # a refused export is a failure of its own, found when its file is read
        out.append("_affvar = (%s)$" % c["names"][-1])
        for style in tex_styles(c):
            out.append('_affdist = %d$ try { sauve_tex(s, "c%d_%d.tex")$ } catch { };' % (style, i, style))
        out.append("_affdist = 2$")
        for word, ext in (("sauve_ml", "ml"), ("sauve_fortran", "f"), ("sauve_c", "c")):
            out.append('try { %s(s, "c%d.%s")$ } catch { };' % (word, i, ext))
        for j, p in enumerate(c["points"]):
            binds = ", ".join("(%s, %s)" % (n, zelk_number(v)) for n, v in p.items())
            # each part after a mark: 1 for a zero part, which prints as no number, 2 before one that does
            parts = " ".join("if (%s(zv) == 0) then { print(1); print(1); } else { print(2); print(%s(zv)); };"
                             % (f, f) for f in ("real", "imag"))
            out.append('ecriture("v%d_%d.txt")$ zv = coef_num(s, %s)$ %s close$' % (i, j, binds, parts))
    return "\n".join(out) + "\n"


def main():
    fixed = 16501
    drawn = random.SystemRandom().randrange(1, 1 << 30)
    cases = []
    for half, seed in ((0, fixed), (1, drawn)):
        g = random.Random(seed)
        for n in range(28):
            c = make_case(g, KINDS[n % len(KINDS)])
            c["points"] = [rand_point(g, c) for _ in range(2)]
            c["seed"] = "%s seed %d, case %d" % ("fixed" if half == 0 else "drawn", seed, n)
            cases.append(c)
    work = tempfile.mkdtemp(prefix="zlkexports")
    failures = []
    checked = 0
    try:
        with open(os.path.join(work, "cases.t"), "w") as f:
            f.write(zelk_script(cases))
        env = dict(os.environ, LANG="en", HOME=work)
        r = subprocess.run([ZELK, "cases.t"], cwd=work, capture_output=True, text=True, env=env)
        if r.returncode != 0:
            print("zelk failed on the cases")
            print(r.stdout[-3000:], r.stderr[-3000:])
            return 1
        for i, c in enumerate(cases):
            def fail(what):
                failures.append("%s (%s): %s\n  series: %s" % (c["seed"], c["kind"], what, c["text"][:300]))

            def text(name):
                with open(os.path.join(work, name)) as f:
                    return f.read()

            exports = [("TeX style %d" % s, lambda s=s: read_tex(text("c%d_%d.tex" % (i, s)), "s"), False)
                       for s in tex_styles(c)]
            exports.append(("MathML", lambda: read_mathml(text("c%d.ml" % i)), False))
            exports.append(("Fortran", lambda: read_fortran(text("c%d.f" % i), "s"), True))
            exports.append(("C", lambda: read_c(text("c%d.c" % i), "s"), True))
            trees = {}
            for name, reader, indouble in exports:
                try:
                    trees[name] = reader()
                except (ValueError, IndexError, KeyError, OSError, ET.ParseError) as e:
                    fail("%s cannot be read back: %s" % (name, e))
                    continue
                for p in c["points"]:
                    want = exact_value(c, p, indouble)
                    got = evaluate(trees[name], p, "exact")
                    checked += 1
                    if not same(got, want):
                        fail("%s read back exactly is %s, the series with zelk's numbers %s, at %s"
                             % (name, float_str(got), float_str(want), p))
                        break
            for j, p in enumerate(c["points"]):
                zv = [float(l) for l in text("v%d_%d.txt" % (i, j)).split()]
                zelkv = Cx(0.0 if zv[0] == 1 else zv[1], 0.0 if zv[2] == 1 else zv[3])
                scale = abs_scale(c, p)
                runs = []
                if "C" in trees:
                    runs.append(("C with <complex.h>", "c", "C", True))
                    if not has_complex(c):
                        runs.append(("C without <complex.h>", "c", "C", False))
                if "Fortran" in trees:
                    runs.append(("Fortran", "fortran", "Fortran", True))
                for label, lang, tree, withcomplex in runs:
                    body = text("c%d.%s" % (i, "c" if lang == "c" else "f"))
                    try:
                        got = compiled_value(lang, body, p, work, withcomplex)
                        mine = evaluate(trees[tree], p, lang)
                    except (RuntimeError, ValueError) as e:
                        fail("%s: %s" % (label, e))
                        continue
                    checked += 1
                    if not same(got, mine):
                        fail("%s compiled gives %s, the expression it holds %s, at %s"
                             % (label, bits(got), bits(mine), p))
                    d = Cx.of(got) - zelkv
                    if math.hypot(d.re, d.im) > 64 * 2.0 ** -52 * scale:
                        fail("%s compiled gives %s, zelk's coef_num %s (scale %g), at %s"
                             % (label, bits(got), bits(zelkv), scale, p))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("fixed seed %d, drawn seed %d" % (fixed, drawn))
        print("\n".join(failures[:30]))
        print("%d passed, %d failed" % (checked - len(failures), len(failures)))
        return 1
    print("%d series of %d kinds through every export: %d values exact (drawn seed %d)"
          % (len(cases), len(KINDS), checked, drawn))
    return 0


def has_complex(c):
    coefs = list(c["terms"].values()) + list(c.get("den", {}).values()) + list(c.get("extra", {}).values())
    return any(isinstance(v, Cx) for v in coefs) or "W" in c["names"]


def abs_scale(c, p):
    """A bound on the size of the rounding of any evaluation order: the series
    with every number replaced by its magnitude (over the least value of the
    denominator for a fraction)."""
    def mag(v):
        return math.hypot(float(v.re), float(v.im)) if isinstance(v, Cx) else abs(float(v))
    pt = {k: mag(v) for k, v in p.items()}

    def total(terms):
        s = 0.0
        for m, co in terms.items():
            t = mag(co)
            for name, e in zip(c["names"], m):
                t *= pt[name] ** e
            s += t
        return s
    s = total(c["terms"])
    if c["kind"] == "fraction":
        d = mag(exact_value({"kind": "double", "names": c["names"], "terms": c["den"]}, p, True))
        s = s / d + total(c["terms"]) * total(c["den"]) / (d * d) + total(c["extra"])
    return s + 1e-300


def float_str(v):
    v = Cx.of(v)
    return "(%r, %r)" % (float(v.re), float(v.im))


if __name__ == "__main__":
    sys.exit(main())
