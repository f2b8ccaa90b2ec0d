#!/usr/bin/env python3
"""The table of coefficient kinds and what the build makes from it.

  kinds_test.py KINDS_PY TABLE KEPT BUILT

BUILT is the kernel's binary folder, where the build made its files.

- a small table gives the expected enumerators, rows and lists (the numbers
  in number order, the initialisers in the order of the rows);
- each faulty table of CASES is refused with a message naming the fault, and
  an initialiser no source of its owner defines with one naming the kind;
- the kernel's table keeps every name=number pair of KEPT (series files hold
  the numbers);
- the files of the build agree with the kernel's table.
"""
import os
import subprocess
import sys
import tempfile

kinds_py, table, kept, built = sys.argv[1:5]
faults = []

SMALL = """\
# a comment
0 ZERO ZERO zero coef
19 ZRATMP ZRATMP number numbers complex exact multi ratmp 64 t_zratmp t_zratmp* zratmp_init
2 DBL DBL number numbers real float machine dbl 8 double double dbl_init
3 ZDBL COMPLEXE number numbers complex float machine dbl 16 complexe complexe zdbl_init
1 POLY POLYNOME series series
17 UNUSED17 "" unused -
18 RATMP RATMP number numbers real exact multi ratmp 32 __mpq_struct[1] t_ratmpcell ratmp_init
22 INTMP INTMP number numbers real exact multi ratmp 16 __mpz_struct[1] t_intmpcell intmp_init
23 ZINTMP ZINTMP number numbers complex exact multi ratmp 32 t_zintmp t_zintmp* zintmp_init
35 POLRSDBL POLRSDBL numpoly series
25 POLRDDBL POLRDDBL numpoly series
"""
EXPECTED = {
    "enum": """\
  BH_ZERO = 0,
  BH_POLY = 1,
  BH_DBL = 2,
  BH_ZDBL = 3,
  BH_UNUSED17 = 17,
  BH_RATMP = 18,
  BH_ZRATMP = 19,
  BH_INTMP = 22,
  BH_ZINTMP = 23,
  BH_POLRDDBL = 25,
  BH_POLRSDBL = 35,
""",
    "rows": """\
  {BH_ZERO, "ZERO", "ZERO", t_coefkind_family::zero, "coef", -1, -1, t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0},
  {BH_POLY, "POLY", "POLYNOME", t_coefkind_family::series, "series", -1, -1, t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0},
  {BH_DBL, "DBL", "DBL", t_coefkind_family::number, "numbers", BH_DBL, BH_ZDBL, t_coefkind_form::real, t_coefkind_sort::floating, true, NUMDBL, 8},
  {BH_ZDBL, "ZDBL", "COMPLEXE", t_coefkind_family::number, "numbers", BH_DBL, BH_ZDBL, t_coefkind_form::cplx, t_coefkind_sort::floating, true, NUMDBL, 16},
  {BH_UNUSED17, "UNUSED17", "", t_coefkind_family::unused, "-", -1, -1, t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0},
  {BH_RATMP, "RATMP", "RATMP", t_coefkind_family::number, "numbers", BH_RATMP, BH_ZRATMP, t_coefkind_form::real, t_coefkind_sort::exact, false, NUMRATMP, 32},
  {BH_ZRATMP, "ZRATMP", "ZRATMP", t_coefkind_family::number, "numbers", BH_RATMP, BH_ZRATMP, t_coefkind_form::cplx, t_coefkind_sort::exact, false, NUMRATMP, 64},
  {BH_INTMP, "INTMP", "INTMP", t_coefkind_family::number, "numbers", BH_INTMP, BH_ZINTMP, t_coefkind_form::real, t_coefkind_sort::exact, false, NUMRATMP, 16},
  {BH_ZINTMP, "ZINTMP", "ZINTMP", t_coefkind_family::number, "numbers", BH_INTMP, BH_ZINTMP, t_coefkind_form::cplx, t_coefkind_sort::exact, false, NUMRATMP, 32},
  {BH_POLRDDBL, "POLRDDBL", "POLRDDBL", t_coefkind_family::numpoly, "series", -1, -1, t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0},
  {BH_POLRSDBL, "POLRSDBL", "POLRSDBL", t_coefkind_family::numpoly, "series", -1, -1, t_coefkind_form::none, t_coefkind_sort::none, false, NUMDBL, 0},
""",
    "lists": """\
#define ZLK_COEF_NUMBERS(X) \\
  X(BH_DBL, BH_DBL, BH_ZDBL, double, double) \\
  X(BH_ZDBL, BH_DBL, BH_ZDBL, complexe, complexe) \\
  X(BH_RATMP, BH_RATMP, BH_ZRATMP, __mpq_struct[1], t_ratmpcell) \\
  X(BH_ZRATMP, BH_RATMP, BH_ZRATMP, t_zratmp, t_zratmp*) \\
  X(BH_INTMP, BH_INTMP, BH_ZINTMP, __mpz_struct[1], t_intmpcell) \\
  X(BH_ZINTMP, BH_INTMP, BH_ZINTMP, t_zintmp, t_zintmp*)
#define ZLK_COEF_REALNUMBERS(X) \\
  X(BH_DBL, BH_ZDBL, double, double) \\
  X(BH_RATMP, BH_ZRATMP, __mpq_struct[1], t_ratmpcell) \\
  X(BH_INTMP, BH_ZINTMP, __mpz_struct[1], t_intmpcell)
#define ZLK_COEF_COMPLEXNUMBERS(X) \\
  X(BH_ZDBL, BH_DBL, complexe, complexe) \\
  X(BH_ZRATMP, BH_RATMP, t_zratmp, t_zratmp*) \\
  X(BH_ZINTMP, BH_INTMP, t_zintmp, t_zintmp*)
#define ZLK_COEF_EXACTNUMBERS(X) \\
  X(BH_RATMP, BH_RATMP, BH_ZRATMP, __mpq_struct[1], t_ratmpcell) \\
  X(BH_ZRATMP, BH_RATMP, BH_ZRATMP, t_zratmp, t_zratmp*) \\
  X(BH_INTMP, BH_INTMP, BH_ZINTMP, __mpz_struct[1], t_intmpcell) \\
  X(BH_ZINTMP, BH_INTMP, BH_ZINTMP, t_zintmp, t_zintmp*)
#define ZLK_COEF_FLOATNUMBERS(X) \\
  X(BH_DBL, BH_DBL, BH_ZDBL, double, double) \\
  X(BH_ZDBL, BH_DBL, BH_ZDBL, complexe, complexe)
#define ZLK_COEF_INTERVALNUMBERS(X)
#define ZLK_COEF_ROWNUMBERS(X) \\
  X(BH_ZRATMP) \\
  X(BH_DBL) \\
  X(BH_ZDBL) \\
  X(BH_RATMP) \\
  X(BH_INTMP) \\
  X(BH_ZINTMP)
#define ZLK_COEF_MEETS(X) \\
  X(BH_DBL, BH_DBL, BH_DBL) \\
  X(BH_DBL, BH_ZDBL, BH_ZDBL) \\
  X(BH_DBL, BH_RATMP, BH_DBL) \\
  X(BH_DBL, BH_ZRATMP, BH_ZDBL) \\
  X(BH_DBL, BH_INTMP, BH_DBL) \\
  X(BH_DBL, BH_ZINTMP, BH_ZDBL) \\
  X(BH_ZDBL, BH_ZDBL, BH_ZDBL) \\
  X(BH_ZDBL, BH_RATMP, BH_ZDBL) \\
  X(BH_ZDBL, BH_ZRATMP, BH_ZDBL) \\
  X(BH_ZDBL, BH_INTMP, BH_ZDBL) \\
  X(BH_ZDBL, BH_ZINTMP, BH_ZDBL) \\
  X(BH_RATMP, BH_RATMP, BH_RATMP) \\
  X(BH_RATMP, BH_ZRATMP, BH_ZRATMP) \\
  X(BH_RATMP, BH_INTMP, BH_INTMP) \\
  X(BH_RATMP, BH_ZINTMP, BH_ZINTMP) \\
  X(BH_ZRATMP, BH_ZRATMP, BH_ZRATMP) \\
  X(BH_ZRATMP, BH_INTMP, BH_ZINTMP) \\
  X(BH_ZRATMP, BH_ZINTMP, BH_ZINTMP) \\
  X(BH_INTMP, BH_INTMP, BH_INTMP) \\
  X(BH_INTMP, BH_ZINTMP, BH_ZINTMP) \\
  X(BH_ZINTMP, BH_ZINTMP, BH_ZINTMP)
#define ZLK_COEF_MODES(X) \\
  X(NUMDBL, BH_DBL, BH_DBL) \\
  X(NUMRATMP, BH_RATMP, BH_INTMP)
#define ZLK_COEF_POLRNUMBERS(X) \\
  X(dbl, double, DBL)
#define ZLK_COEF_NNUMBERS 6
#define ZLK_COEF_NREALNUMBERS 3
#define ZLK_COEF_NCOMPLEXNUMBERS 3
#define ZLK_COEF_KINDINITS_numbers(X) \\
  X(BH_ZRATMP, zratmp_init) \\
  X(BH_DBL, dbl_init) \\
  X(BH_ZDBL, zdbl_init) \\
  X(BH_RATMP, ratmp_init) \\
  X(BH_INTMP, intmp_init) \\
  X(BH_ZINTMP, zintmp_init)
""",
}
HEAD = "// Made by cmake/kinds.py from coef/kinds.txt: edit the table, not this file.\n"

DBL = "2 DBL DBL number numbers real float machine dbl 8 double double dbl_init\n"
ZDBL = "3 ZDBL COMPLEXE number numbers complex float machine dbl 16 complexe complexe zdbl_init\n"
# (table, the end of the message it is refused with)
CASES = [
    (DBL + ZDBL + "2 QUAD QUAD number numbers real float machine quad 8 double double* quad_init\n", "number 2 is already kind DBL"),
    (DBL + ZDBL + "9 DBL QUAD number numbers real float machine quad 8 double double* quad_init\n", "kind DBL is already number 2"),
    ("64 RES RES number numbers real exact machine rat 1 char char res_init\n", "number 64 is not one of 0 to 63"),
    (DBL, "real kind DBL has no complex kind ZDBL"),
    (ZDBL, "complex kind ZDBL has no real kind DBL"),
    (DBL + ZDBL.replace("float", "exact"), "complex kind ZDBL has sort exact, its real kind DBL float"),
    (DBL + ZDBL.replace("machine", "multi"), "complex kind ZDBL has precision multi, its real kind DBL machine"),
    (DBL + ZDBL.replace(" dbl ", " quad "), "complex kind ZDBL has mode quad, its real kind DBL dbl"),
    (DBL.replace("machine", "hardware") + ZDBL, "kind DBL: precision hardware is neither machine nor multi"),
    (DBL.replace(" dbl ", " intmod ") + ZDBL, "kind DBL: mode intmod is none of dbl, rat, ratmp, quad, fpmp, dblint, quadint"),
    (DBL.replace("real", "both") + ZDBL, "kind DBL: form both is neither real nor complex"),
    (DBL.replace("float", "fixed") + ZDBL, "kind DBL: sort fixed is none of exact, float, interval"),
    (DBL.replace(" 8 ", " 0 ") + ZDBL, "kind DBL: width 0 is no positive number of bytes"),
    ("2 DBL DBL number numbers\n", "kind DBL: a number kind has 13 columns, any other 5"),
    ("1 POLY POLYNOME series series real float machine dbl 8 double double poly_init\n",
     "kind POLY: a number kind has 13 columns, any other 5"),
    (DBL.replace("dbl_init", "dbl-init") + ZDBL, "kind DBL: initialiser dbl-init is no function name"),
    ("1 POLY POLYNOME series nowhere\n", "kind POLY: owner nowhere is no folder of the kernel"),
    ("1 POLY POLYNOME rows series\n", "family rows is none of zero, number, series, blocks, numpoly, residuepoly, unused"),
    ("17 UNUSED17 \"\" unused series\n", "kind UNUSED17: an unused number has owner -, any other kind an owner"),
    ("1 Poly POLYNOME series series\n", "kind name Poly is not upper-case letters and digits"),
    ("1 POLY POLYNOME series\n", "4 columns, a kind has 5 and a number kind 13"),
    (DBL + ZDBL + "25 POLRDDBL POLRDDBL numpoly series\n", "numeric polynomial kind POLRDDBL has no twin POLRSDBL"),
    (DBL + ZDBL + "25 POLRDQUAD POLRDQUAD numpoly series\n35 POLRSQUAD POLRSQUAD numpoly series\n",
     "numeric polynomial kind POLRDQUAD is not POLRD or POLRS followed by a number kind's name"),
]


def run(path, tmp, inits=False):
    outs = {n: os.path.join(tmp, n + ".inc") for n in ("enum", "rows", "lists")}
    r = subprocess.run([sys.executable, kinds_py, path] + (["--inits"] if inits else []) +
                       ["--enum", outs["enum"], "--rows", outs["rows"], "--lists", outs["lists"]],
                       capture_output=True, text=True)
    return r.returncode, r.stderr.strip(), outs


with tempfile.TemporaryDirectory() as tmp:
    # the owners' folders, beside the table's as in the kernel
    for d in ("coef", "numbers", "series"):
        os.makedirs(os.path.join(tmp, "kernel", d))
    path = os.path.join(tmp, "kernel", "coef", "kinds.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(SMALL)
    rc, err, outs = run(path, tmp)
    if rc:
        faults.append(f"the small table was refused: {err}")
    else:
        for name, text in EXPECTED.items():
            with open(outs[name], encoding="utf-8") as f:
                made = f.read()
            if made != HEAD + text:
                faults.append(f"{name} of the small table:\n{made}\nexpected:\n{HEAD + text}")

    # with --inits, the owner's sources define every initialiser, or the kind is named
    source = os.path.join(tmp, "kernel", "numbers", "inits.cpp")
    inits = ["zratmp", "dbl", "zdbl", "ratmp", "intmp", "zintmp"]
    for missing in (None, "zintmp"):
        with open(source, "w", encoding="utf-8") as f:
            f.write("".join(f"void {n}_init() {{ /* fills the record */ }}\n" for n in inits if n != missing))
        rc, err, _ = run(path, tmp, inits=True)
        want = f"{path}:10: kind ZINTMP: its initialiser void zintmp_init() is defined in no source of numbers/"
        if missing is None and rc:
            faults.append(f"the small table with its initialisers was refused: {err}")
        elif missing and (rc == 0 or err != want):
            faults.append(f"a missing initialiser: expected '{want}', got '{err}'")
    # a definition the compiler does not read defines nothing
    hidden = ["// void zintmp_init() {}\n", "/* old:\nvoid zintmp_init() {}\n*/\n",
              "#if 0\nvoid zintmp_init() {}\n#endif\n", "const char* s = \"void zintmp_init() {\";\n",
              "#if 0\n#ifdef X\n#endif\nvoid zintmp_init() {}\n#endif\n"]
    shown = ["#if 0\nvoid old() {}\n#else\nvoid zintmp_init() {}\n#endif\n",
             "/* a note */ void zintmp_init() { /* fills */ }\n"]
    for text in hidden + shown:
        with open(source, "w", encoding="utf-8") as f:
            f.write("".join(f"void {n}_init() {{}}\n" for n in inits if n != "zintmp") + text)
        rc, err, _ = run(path, tmp, inits=True)
        if text in hidden and (rc == 0 or err != want):
            faults.append(f"an initialiser defined only in {text!r}: expected '{want}', got '{err}'")
        if text in shown and rc:
            faults.append(f"an initialiser defined in {text!r} was refused: {err}")
    os.remove(source)

    for text, message in CASES:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        rc, err, _ = run(path, tmp)
        if rc == 0:
            faults.append(f"accepted: {text!r}")
        elif not err.startswith(f"{path}:") or not err.endswith(message):
            faults.append(f"{text!r}: expected '{path}:LINE: ...{message}', got '{err}'")

    # the kernel's table: its numbers kept, the build's files made from it
    numbers = {}
    with open(table, encoding="utf-8") as f:
        for text in f:
            cols = text.split()
            if cols and not cols[0].startswith("#"):
                numbers[cols[1]] = int(cols[0])
    with open(kept, encoding="utf-8") as f:
        for text in f:
            text = text.strip()
            if text and not text.startswith("#"):
                name, number = text.split("=")
                if numbers.get(name) != int(number):
                    faults.append(f"kind {name} was number {number}, is {numbers.get(name, 'gone')}: "
                                  "series files hold the numbers")
    rc, err, outs = run(table, tmp)
    if rc:
        faults.append(f"the kernel's table was refused: {err}")
    else:
        for name in ("enum", "rows", "lists"):
            mine = os.path.join(built, f"coefkind_{name}.inc")
            with open(outs[name], encoding="utf-8") as a, open(mine, encoding="utf-8") as b:
                if a.read() != b.read():
                    faults.append(f"{mine} is not made from {table}")

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
