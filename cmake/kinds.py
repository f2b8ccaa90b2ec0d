#!/usr/bin/env python3
"""The table of coefficient kinds and the files the build makes from it.

The table (kernel/coef/kinds.txt) has one row a kind:
  NUMBER NAME RECORD FAMILY OWNER [FORM SORT PRECISION MODE WIDTH ELEMENT VALUE INIT]
the last eight for a number kind only (the table's head says what each means).
Blank lines and lines starting with # are comments.

  kinds.py TABLE [--inits] --enum OUT --rows OUT --lists OUT

--enum writes the enumerators of eBHTypeCoef (BH_NAME = NUMBER,);
--rows the kinds' facts as initialisers of t_coefkind_row, in number order;
--lists the number kinds as macros a layer expands with its own X:
  ZLK_COEF_NUMBERS(X)         X(K, R, Z, ELEMENT, VALUE) for every number kind
                              K, R and Z the real and complex kinds of its pair
  ZLK_COEF_REALNUMBERS(X)     X(K, Z, ELEMENT, VALUE) for the real ones
  ZLK_COEF_COMPLEXNUMBERS(X)  X(Z, R, ELEMENT, VALUE) for the complex ones
  ZLK_COEF_EXACTNUMBERS(X), ZLK_COEF_FLOATNUMBERS(X), ZLK_COEF_INTERVALNUMBERS(X)
                              X(K, R, Z, ELEMENT, VALUE) for the kinds of a sort
in number order, and the count of each (ZLK_COEF_NNUMBERS, ...);
  ZLK_COEF_ROWNUMBERS(X)      X(K) every number kind in the order of the rows
  ZLK_COEF_MEETS(X)           X(A, B, R) for every two number kinds A <= B whose
                              blocks meet (sums, products) in kind R
  ZLK_COEF_POLRNUMBERS(X)     X(S, ELEMENT, K) for every number kind K that has
                              numeric polynomial kinds (rows POLRDK and POLRSK,
                              which come as twins), S its name in lower case
  ZLK_COEF_MODES(X)           X(M, K, B) for every mode M of a number kind: K the
                              kind its new numbers take, B the kind of its exact
                              or converted blocks
and for each owner folder O of number kinds
  ZLK_COEF_KINDINITS_O(X)     X(K, INIT) in the order of the rows
that O's start-up function expands to declare and register the initialisers.
With --inits, an INIT that no source of its owner's folder defines (void
INIT() {, in code: not in a comment, a literal or an #if 0 block) stops the
build naming the kind, rather than every program at start.
A file is rewritten only when it changes. Any fault of the table stops with
"TABLE:LINE: what".
"""
import os
import re
import sys

from genfile import write_if_changed

NAME = re.compile(r"[A-Z][A-Z0-9_]*$")
FAMILIES = ("zero", "number", "series", "blocks", "numpoly", "residuepoly", "unused")
FORMS = ("real", "complex")
SORTS = ("exact", "float", "interval")
PRECISIONS = ("machine", "multi")
# The numeric modes (runtime/records/modenum_type.h) a number kind can be among.
MODES = ("dbl", "rat", "ratmp", "quad", "fpmp", "dblint", "quadint")
# The numbers a file may hold; from 64 on, kinds are handed out at start-up.
NMAX = 64


class TableError(Exception):
    pass


class Kind:
    def __init__(self, line, number, name, record, family, owner):
        self.line, self.number, self.name, self.record = line, number, name, record
        self.family, self.owner = family, owner
        self.form = self.sort = self.precision = self.mode = self.element = self.value = None
        self.width = 0
        self.modekind = False
        self.real = self.complex = None  # the kinds of its pair, numbers only
        self.polr = False  # a number kind with numeric polynomial kinds


def read(path):
    kernel = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    kinds, bynumber, byname = [], {}, {}
    with open(path, encoding="utf-8") as f:
        for n, text in enumerate(f, 1):
            where = f"{path}:{n}"
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            cols = text.split()
            if len(cols) not in (5, 13):
                raise TableError(f"{where}: {len(cols)} columns, a kind has 5 and a number kind 13")
            number, name, record, family, owner = cols[:5]
            if not number.isdigit() or int(number) >= NMAX:
                raise TableError(f"{where}: number {number} is not one of 0 to {NMAX - 1}")
            number = int(number)
            if number in bynumber:
                raise TableError(f"{where}: number {number} is already kind {bynumber[number].name}")
            if not NAME.match(name):
                raise TableError(f"{where}: kind name {name} is not upper-case letters and digits")
            if name in byname:
                raise TableError(f"{where}: kind {name} is already number {byname[name].number}")
            if not re.match(r'"[^"\\]*"$|[A-Za-z0-9_<>()]+$', record):
                raise TableError(f"{where}: record name {record} is neither a word nor quoted")
            if record.startswith('"'):
                record = record[1:-1]
            if family not in FAMILIES:
                raise TableError(f"{where}: family {family} is none of {', '.join(FAMILIES)}")
            if (owner == "-") != (family == "unused"):
                raise TableError(f"{where}: kind {name}: an unused number has owner -, any other kind an owner")
            if owner != "-" and not os.path.isdir(os.path.join(kernel, owner)):
                raise TableError(f"{where}: kind {name}: owner {owner} is no folder of the kernel")
            k = Kind(n, number, name, record, family, owner)
            if (len(cols) == 13) != (family == "number"):
                raise TableError(f"{where}: kind {name}: a number kind has 13 columns, any other 5")
            if family == "number":
                k.form, k.sort, k.precision, k.mode, width, k.element, k.value, k.init = cols[5:]
                if not re.match(r"[A-Za-z_][A-Za-z0-9_]*$", k.init):
                    raise TableError(f"{where}: kind {name}: initialiser {k.init} is no function name")
                if k.form not in FORMS:
                    raise TableError(f"{where}: kind {name}: form {k.form} is neither real nor complex")
                if k.sort not in SORTS:
                    raise TableError(f"{where}: kind {name}: sort {k.sort} is none of {', '.join(SORTS)}")
                if k.precision not in PRECISIONS:
                    raise TableError(f"{where}: kind {name}: precision {k.precision} is neither machine nor multi")
                if k.mode not in MODES:
                    raise TableError(f"{where}: kind {name}: mode {k.mode} is none of {', '.join(MODES)}")
                if not width.isdigit() or int(width) == 0:
                    raise TableError(f"{where}: kind {name}: width {width} is no positive number of bytes")
                k.width = int(width)
            k.order = len(kinds)
            kinds.append(k)
            bynumber[number] = byname[name] = k
    for k in kinds:
        if k.family != "number":
            continue
        where = f"{path}:{k.line}"
        if k.form == "complex":
            r = byname.get(k.name[1:]) if k.name.startswith("Z") else None
            if r is None or r.form != "real":
                raise TableError(f"{where}: complex kind {k.name} has no real kind {k.name[1:]}")
            for fact in ("sort", "precision", "mode"):
                if getattr(r, fact) != getattr(k, fact):
                    raise TableError(f"{where}: complex kind {k.name} has {fact} {getattr(k, fact)}, "
                                     f"its real kind {r.name} {getattr(r, fact)}")
            k.real, k.complex = r, k
            r.complex = k
    for k in kinds:
        if k.form == "real":
            if k.complex is None:
                raise TableError(f"{path}:{k.line}: real kind {k.name} has no complex kind Z{k.name}")
            k.real = k
    # a numeric polynomial kind comes as a dense and a sparse twin over one
    # number kind: POLRD<K> and POLRS<K>
    for k in kinds:
        if k.family != "numpoly":
            continue
        m = re.match(r"POLR([DS])(.+)$", k.name)
        number = byname.get(m.group(2)) if m else None
        if number is None or number.family != "number":
            raise TableError(f"{path}:{k.line}: numeric polynomial kind {k.name} is not POLRD or POLRS "
                             f"followed by a number kind's name")
        twin = "POLR" + ("S" if m.group(1) == "D" else "D") + m.group(2)
        if twin not in byname or byname[twin].family != "numpoly":
            raise TableError(f"{path}:{k.line}: numeric polynomial kind {k.name} has no twin {twin}")
        number.polr = True
    # a mode's new numbers take the kind of its first real row
    seen = set()
    for k in kinds:
        k.modekind = k.form == "real" and k.mode not in seen
        if k.modekind:
            seen.add(k.mode)
    return sorted(kinds, key=lambda k: k.number)


def code_of(text):
    """The C++ of a source without its comments, its string and character
    literals (emptied) and the lines of its #if 0 blocks (and of the #if 0 side
    of an #else): what the compiler reads, as far as a definition is concerned."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    kept, depth = [], 0  # depth: the #if blocks open inside an #if 0 being skipped
    for line in "".join(out).split("\n"):
        directive = line.strip().lstrip("#").split() if line.strip().startswith("#") else []
        word = directive[0] if directive else ""
        if depth:
            if word.startswith("if"):
                depth += 1
            elif word == "endif" or (word in ("else", "elif") and depth == 1):
                depth -= 1
            continue
        if word == "if" and len(directive) > 1 and directive[1] == "0":
            depth = 1
            continue
        kept.append(line)
    return "\n".join(kept)


def check_inits(path, kinds):
    """Stops on a number kind whose initialiser no source of its owner defines."""
    kernel = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    texts = {}
    for k in sorted(kinds, key=lambda k: k.order):
        if k.family != "number":
            continue
        if k.owner not in texts:
            text = []
            for root, _, files in os.walk(os.path.join(kernel, k.owner)):
                for name in sorted(files):
                    if name.endswith((".cpp", ".c")):
                        with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                            text.append(code_of(f.read()))
            texts[k.owner] = "\n".join(text)
        if not re.search(rf"\bvoid\s+{k.init}\s*\(\s*(void)?\s*\)\s*\{{", texts[k.owner]):
            raise TableError(f"{path}:{k.line}: kind {k.name}: its initialiser void {k.init}() is defined "
                             f"in no source of {k.owner}/")


def meet(a, b):
    """The kind blocks of number kinds a and b meet in, or None; the table's head
    gives the rules."""
    ra, rb = a.real, b.real
    if ra is rb:
        r = ra
    elif ra.sort == rb.sort == "exact" and ra.precision == rb.precision:
        r = max(ra, rb, key=lambda k: k.order)
    elif ra.modekind and ra.mode == "dbl" and rb.sort == "exact":
        r = ra
    elif rb.modekind and rb.mode == "dbl" and ra.sort == "exact":
        r = rb
    else:
        return None
    return r.complex if "complex" in (a.form, b.form) else r


def modes(kinds):
    """[(mode, its kind, its blocks' kind)] in the order of MODES: the mode's
    first real row, and the kind that one meets the mode's other real kinds in."""
    out = []
    for mode in MODES:
        real = [k for k in sorted(kinds, key=lambda k: k.order) if k.form == "real" and k.mode == mode]
        if not real:
            continue
        block = real[0]
        for k in real[1:]:
            block = meet(block, k) or block
        out.append((mode, real[0], block))
    return out


def enum(kinds):
    return "".join(f"  BH_{k.name} = {k.number},\n" for k in kinds)


def rows(kinds):
    out = []
    for k in kinds:
        if k.family == "number":
            pair = f"BH_{k.real.name}, BH_{k.complex.name}"
            # float and complex are words of C and C++: the enumerators are floating and cplx
            form = "cplx" if k.form == "complex" else k.form
            sort = "floating" if k.sort == "float" else k.sort
            machine = "true" if k.precision == "machine" else "false"
            number = (f"t_coefkind_form::{form}, t_coefkind_sort::{sort}, {machine}, NUM{k.mode.upper()}, "
                      f"{k.width}")
        else:
            pair = "-1, -1"
            number = "t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0"
        out.append(f'  {{BH_{k.name}, "{k.name}", "{k.record}", t_coefkind_family::{k.family}, "{k.owner}", '
                   f"{pair}, {number}}},\n")
    return "".join(out)


def lists(kinds):
    numbers = [k for k in kinds if k.family == "number"]
    real = [k for k in numbers if k.form == "real"]
    cplx = [k for k in numbers if k.form == "complex"]
    byrow = sorted(numbers, key=lambda k: k.order)

    def macro(name, items, row):
        lines = [f"#define {name}(X)"] + [row(k) for k in items]
        return " \\\n  ".join(lines) + "\n"

    return "".join([
        macro("ZLK_COEF_NUMBERS", numbers,
              lambda k: f"X(BH_{k.name}, BH_{k.real.name}, BH_{k.complex.name}, {k.element}, {k.value})"),
        macro("ZLK_COEF_REALNUMBERS", real, lambda k: f"X(BH_{k.name}, BH_{k.complex.name}, {k.element}, {k.value})"),
        macro("ZLK_COEF_COMPLEXNUMBERS", cplx, lambda k: f"X(BH_{k.name}, BH_{k.real.name}, {k.element}, {k.value})"),
    ] + [macro(f"ZLK_COEF_{sort.upper()}NUMBERS", [k for k in numbers if k.sort == sort],
               lambda k: f"X(BH_{k.name}, BH_{k.real.name}, BH_{k.complex.name}, {k.element}, {k.value})")
         for sort in SORTS] + [
        macro("ZLK_COEF_ROWNUMBERS", byrow, lambda k: f"X(BH_{k.name})"),
        macro("ZLK_COEF_MEETS", [(a, b) for a in numbers for b in numbers if a.number <= b.number and meet(a, b)],
              lambda p: f"X(BH_{p[0].name}, BH_{p[1].name}, BH_{meet(p[0], p[1]).name})"),
        macro("ZLK_COEF_MODES", modes(numbers), lambda m: f"X(NUM{m[0].upper()}, BH_{m[1].name}, BH_{m[2].name})"),
        macro("ZLK_COEF_POLRNUMBERS", [k for k in numbers if k.polr],
              lambda k: f"X({k.name.lower()}, {k.element}, {k.name})"),
        f"#define ZLK_COEF_NNUMBERS {len(numbers)}\n",
        f"#define ZLK_COEF_NREALNUMBERS {len(real)}\n",
        f"#define ZLK_COEF_NCOMPLEXNUMBERS {len(cplx)}\n",
    ] + [macro(f"ZLK_COEF_KINDINITS_{owner}", [k for k in byrow if k.owner == owner],
               lambda k: f"X(BH_{k.name}, {k.init})")
         for owner in sorted({k.owner for k in byrow})])


HEAD = "// Made by cmake/kinds.py from coef/kinds.txt: edit the table, not this file.\n"


def write(path, text):
    write_if_changed(path, HEAD + text)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    table, outs, args = argv[1], {}, argv[2:]
    inits = False
    while args:
        opt = args.pop(0)
        if opt == "--inits":
            inits = True
            continue
        if opt not in ("--enum", "--rows", "--lists") or not args:
            print(f"kinds.py: unknown option or no file: {opt}", file=sys.stderr)
            return 2
        outs[opt] = args.pop(0)
    try:
        kinds = read(table)
        if inits:
            check_inits(table, kinds)
    except TableError as e:
        print(e, file=sys.stderr)
        return 1
    for opt, make in (("--enum", enum), ("--rows", rows), ("--lists", lists)):
        if opt in outs:
            write(outs[opt], make(kinds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
