#!/usr/bin/env python3
"""Types every row of the table of other systems' words and forms
(kernel/language/frontend/other_systems.inc) and checks that the message names
the zelk form of the row: each name of a word row called, asked for help and
asked for help in parentheses; each typed statement of a form row. In English
and in French.

usage: messages_other_systems.py ZELK SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

zelk, src = os.path.realpath(sys.argv[1]), sys.argv[2]
table = open(os.path.join(src, "kernel/language/frontend/other_systems.inc")).read()
table = re.sub(r"^//.*$", "", table, flags=re.M)
# a C string literal's pieces, joined
literal = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'


def text(lit):
    return "".join(bytes(m, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for m in re.findall(r'"((?:[^"\\]|\\.)*)"', lit))


rows = []
for m in re.finditer(r"ZLK_OTHER_WORD\(\s*" + literal + r",\s*" + literal, table):
    zelk_form, names = text(m.group(1)), text(m.group(2)).split()
    for name in names:
        for typed in (f"{name}(x);", f"help {name};", f"help({name});"):
            rows.append((zelk_form, typed, ""))
for m in re.finditer(r"ZLK_OTHER_FORM\(\s*" + literal + r",\s*" + literal + r",\s*" + literal, table):
    zelk_form, typed = text(m.group(1)), text(m.group(3))
    for t in typed.split(" @ "):
        stmt, _, ends = t.partition(" => ")
        rows.append((zelk_form, stmt.strip(), ends.strip()))
# a name of a word row is no word of zelk, which it would hide
words = set()
for line in open(os.path.join(src, "kernel/language/frontend/words.txt")):
    f = line.split()
    if len(f) >= 2 and f[0] == "word":
        words.add(f[1])
        words.update(a for x in f[2:] if x.startswith("also=") for a in x[5:].split(","))
clash = sorted({typed.split("(")[0] for _, typed, _ in rows if typed.endswith("(x);")} & words)
if clash:
    sys.exit(f"the table names words of zelk as other systems' words: {', '.join(clash)}")
if len(rows) < 100:
    sys.exit(f"the table gives {len(rows)} statements: too few")

work, home = tempfile.mkdtemp(), tempfile.mkdtemp()
script = []
for k, (_, typed, _) in enumerate(rows):
    script.append(f'"@row {k}";')
    script.append(typed)
    if not typed.rstrip().endswith((";", "$")):
        script.append(";")  # a statement of another system ends without ;
script.append('"@end";')
with open(os.path.join(work, "rows.t"), "w") as f:
    f.write("\n".join(script) + "\n")

rc = 0
for lang in ("en", "fr"):
    env = {"LANG": lang, "HOME": home, "PATH": "/nonexistent", "ZELKDIR": os.path.dirname(zelk)}
    for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if k in os.environ:
            env[k] = os.environ[k]
    with open(os.path.join(work, "rows.t")) as stdin:
        out = subprocess.run([zelk], stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=work,
                             env=env, timeout=600).stdout.decode(errors="replace")
    if "@end" not in out:
        print(f"{lang}: the rows did not all run; the output ends with:")
        print("\n".join(out.splitlines()[-6:]))
        sys.exit(1)
    messages = {}
    current = None
    for line in out.splitlines():
        m = re.search(r"@row (\d+)", line)
        if m and "ZELK[" not in line:
            current = int(m.group(1))
            continue
        if current is not None and "ZELK[" in line:
            messages.setdefault(current, line[line.find("ZELK["):])
    for k, (zelk_form, typed, ends) in enumerate(rows):
        message = messages.get(k)
        if message is None or (not message.rstrip().endswith(ends) if ends else zelk_form not in message):
            print(f"{lang}: '{typed}' does not name {ends or zelk_form}: {message or 'no message'}")
            rc = 1
print(f"{len(rows)} statements typed in English and French")
sys.exit(rc)
