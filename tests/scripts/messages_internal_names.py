#!/usr/bin/env python3
"""Every word of the table of words applied to a value of every kind a user can
make, and every operator between two such values: no message printed names the
program's insides. The internal names are drawn from the sources when the test
runs: the kinds' names and records (coef/kinds.txt), the type names values give
themselves, the C++ types and the functions the kernel declares; the words of
the language and of its help are the user's, and are left out of that list.

usage: messages_internal_names.py ZELK SOURCE_DIR SHARD NSHARDS

A shard takes every NSHARDS-th kind of value. Words left out, each for its
reason: quit and exit end the session; pause waits for a key; the blocks of an
outside program (gnuplot, grace, maple, mathematica) read up to their end.
"""
import os
import re
import subprocess
import sys
import tempfile

zelk, src, shard, nshards = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
kernel = os.path.join(src, "kernel")

# ---- the user's words ----
words = []
user = set()
for line in open(os.path.join(kernel, "language/frontend/words.txt")):
    f = line.split()
    if len(f) >= 2 and f[0] == "word":
        words.append(f[1])
        for a in f[2:]:
            if a.startswith("also="):
                words.extend(a[5:].split(","))
user.update(words)
help_text = open(os.path.join(src, "help/keywords.txt")).read()
user.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", help_text))
guide = os.path.join(src, "docs/guide.md")
if os.path.exists(guide):
    user.update(re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)", open(guide).read()))
user.update({"ZELK", "NaN", "TeX", "HTML", "MathML", "UTF", "ASCII", "CPU", "GMP", "MPFR", "FFTW", "LAPACK", "BLAS", "FLINT", "SCSCP", "XML", "PARI", "OpenMath", "GNU"})
skip = {"quit", "exit", "pause", "gnuplot", "grace", "maple", "mathematica"}
words = [w for w in dict.fromkeys(words) if w not in skip]
if len(words) < 100:
    sys.exit("the table of words gives too few words")

# ---- the internal names, from the sources ----
internal = set()
for line in open(os.path.join(kernel, "coef/kinds.txt")):
    f = line.split()
    if len(f) >= 3 and f[0].isdigit():
        internal.add(f[1])
        internal.add(f[2].strip('"'))
declared = re.compile(r"\b(?:class|struct|enum(?:\s+class)?|using)\s+([A-Za-z_][A-Za-z0-9_]*)")
typename = re.compile(r'Vgettypename\(\)\s*const\s*(?:override\s*)?\{\s*return\s*"([^"]+)"')
function = re.compile(r"^[A-Za-z_][\w:<>,*& ]*?[\s*&]([A-Za-z_][A-Za-z0-9_]*)\s*\([^;{]*\)\s*(?:const\s*)?(?:override\s*)?[;{]",
                      re.M)
for root, _, files in os.walk(kernel):
    for name in files:
        if not name.endswith((".h", ".cpp", ".inc")):
            continue
        text = open(os.path.join(root, name), errors="replace").read()
        internal.update(declared.findall(text))
        internal.update(typename.findall(text))
        for fn in function.findall(text):
            internal.add(fn)
            if re.match(r"V[a-z]", fn):
                internal.add(fn[1:])  # a virtual member: Vcoef_modulo_coefnum
# A name of the internal list is one the user cannot have typed: not a word of
# the language or its help, and a name of the kernel's own shape (an
# underscore inside, a t_ prefix, or in capitals).
def kernel_shaped(n):
    return (len(n) > 2 and n not in user and
            (re.match(r"^t_", n) or re.search(r"[a-z0-9]_[a-z0-9]", n) or re.match(r"^[A-Z][A-Z0-9_]{2,}$", n)))
internal = {n for n in internal if kernel_shaped(n)}
for must in ("SERIE", "CONST", "POLYNOME", "DIVISOR", "POLRDINTMODT"):
    if must not in internal:
        sys.exit(f"the internal names drawn from the sources miss {must}")

# ---- the kinds of values a user makes, each by the statements that make v ----
modes = ["NUMDBL", "NUMQUAD", "NUMFPMP", "NUMRAT", "NUMRATMP", "NUMDBLINT", "NUMQUADINT"]
kinds = [(f"number {m}", f"_modenum = {m}$ v = 3$") for m in modes]
kinds += [(f"complex number {m}", f"_modenum = {m}$ v = 1 + 2*I$") for m in ("NUMDBL", "NUMRATMP")]
kinds += [(f"series {r}", f"_modenum = NUMRATMP$ _mode = {r}$ v = 1 + x + 2*x^2*y$")
          for r in ("POLY", "POLP", "POLH", "POLPV", "POLYV")]
kinds += [(f"series NUMDBL {r}", f"_mode = {r}$ v = 1.5 + x + x^2*y$") for r in ("POLY", "POLP", "POLPV")]
kinds += [
    ("Poisson series", "E = expi(t, 1, 0)$ v = 1 + x*E + E^-2$"),
    ("fraction", "fracvar(x)$ v = (x - 1)/(x + 1)$"),
    ("homogeneous blocks", "_mode = POLP$ v = 1 + x + y^2$ homogene(v)$"),
    ("d'Alembert blocks", "_mode = POLP$ u = z + zb$ varconj((z, zb))$ inithdal(2, 3)$ varhdal(z, zb)$"
                          " v = z + 3*z^2*zb$ hdal(v)$"),
    ("Fourier blocks", "initcf((x, -2, 2))$ v = convcf(1 + 2*x + x^-2)$"),
    ("real vector", "v = vnumR[1:3]$"),
    ("complex vector", "v = vnumC[1:3]$"),
    ("array", "v = [1, 2 : 3, 4]$"),
    ("array of series", "dim v[1:2]$ v[1] = 1 + x$ v[2] = y$"),
    ("array of variables", "dimvar v[1:2]$"),
    ("Mod series", "_modenum = NUMRATMP$ v = Mod(x^2 + 1, 5)$"),
    ("Mod number", "_modenum = NUMRATMP$ v = Mod(3, 7)$"),
    ("interval", "_modenum = NUMDBLINT$ v = 2$"),
    ("text", 'v = "abc"$'),
    ("variable", "v = 0$ delete(v)$"),
    ("truncation", "v = ({x, 3})$"),
]
mine = kinds[shard::nshards]
partners = ["3", "x", "v"]  # the second operand of the two-argument forms

work = tempfile.mkdtemp()
home = tempfile.mkdtemp()
script = []
def reset():
    # every call may change the settings: each starts from the same place
    return "_mode = POLY$ _modenum = NUMDBL$ "
for kname, make in mine:
    for w in words:
        for args in ("v", "v, 2", "x, v", "v, v, 2"):
            script.append(f'"@w {w}({args}) of {kname}";')
            script.append(f"{reset()}{make} try {{ {w}({args}); }} catch {{ }};")
    for op in ("+", "-", "*", "/", "^", ".", "mod", "==", "<"):
        for oname, other in kinds:
            script.append(f'"@w {kname} {op} {oname}";')
            script.append(f"{reset()}{other} u = v$ {make} try {{ v {op} u; u {op} v; }} catch {{ }};")
script.append('"@end";')
path = os.path.join(work, "sweep.t")
with open(path, "w") as f:
    f.write("\n".join(script) + "\n")
env = {"LANG": "en", "HOME": home, "PATH": "/nonexistent", "ZELKDIR": os.path.dirname(os.path.realpath(zelk))}
for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
    if k in os.environ:
        env[k] = os.environ[k]
if os.environ.get("ZELK_SWEEP_KEEP"):
    print("script:", path)
with open(path) as stdin:
    out = subprocess.run([os.path.realpath(zelk)], stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         cwd=work, env=env, timeout=1500).stdout.decode(errors="replace")
if '"@end"' not in out and "@end" not in out:
    print("the calls did not all run; the output ends with:")
    print("\n".join(out.splitlines()[-8:]))
    sys.exit(1)

faults = {}
current = "?"
token = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
for line in out.splitlines():
    m = re.search(r'"?@w (.*?)"?$', line)
    if m and "@w " in line and "ZELK[" not in line:
        current = m.group(1)
        continue
    message = None
    for head in ("ZELK[", " Information : ", "Information : "):
        at = line.find(head)
        if at >= 0:
            message = line[at:]
            break
    if message is None:
        continue
    named = sorted({t for t in token.findall(message) if t in internal})
    if named:
        faults.setdefault(message, (current, named))
for message, (where, named) in sorted(faults.items(), key=lambda kv: kv[1][0]):
    print(f"{where}: {', '.join(named)}\n    {message}")
print(f"{len(mine)} kinds, {len(words)} words, {len(internal)} internal names: {len(faults)} messages name them")
sys.exit(1 if faults else 0)
