#!/usr/bin/env python3
"""The table of words and what the build makes from it.

  words_test.py WORDS_PY FIXTURES TABLE GRAMMAR BUILT HELP

BUILT is the kernel's binary folder, where the build made its files; HELP the
help of the kernel's words (help/keywords.txt).

- the small table of FIXTURES gives the expected grammar, kinds, keywords,
  rows, list of settings, ranges, context cells and start values, members of
  the context, settings listing and handler rows of its groups core and extra;
- each fixture whose first line reads "# fails: MESSAGE" is refused with a
  message ending in MESSAGE (a word, token, number, kind, setting or listing
  position given twice, a gap, a setting the table cannot make or without a
  start value, a start value outside its range or not a number beside one, a
  setting kept by hand that does not say why or given a member, a member
  without its type or given twice, a handler given twice, of a group not known or made by the
  kind's setting, a group that binds nothing, a kind with neither a handler
  nor the reason it has none; grammar_*.txt against the small
  grammar: a word no rule names);
- the help of the words (FIXTURES/help.txt for the small table) gives the
  expected rows, and a help is refused when a word has no call form, no
  "gives", no example, no line in one language, an argument in none of its
  call forms, or when a word has no help or a help names no word;
- a number that moved or went away is caught against a list of kept numbers;
- the kernel's table keeps every number of FIXTURES/keeps.txt;
- the files of the build agree with the kernel's table;
- no source of the kernel binds a handler to a kind it names: every binding
  is a row of the table.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

words_py, fixtures, table, grammar, built, help_file = sys.argv[1:7]
faults = []


def run(*args):
    r = subprocess.run([sys.executable, words_py, *args], capture_output=True, text=True)
    return r.returncode, r.stderr.strip()


def same(expected, made, what):
    with open(expected, encoding="utf-8") as a, open(made, encoding="utf-8") as b:
        if a.read() != b.read():
            faults.append(f"{what}: {made} differs from {expected}")


with tempfile.TemporaryDirectory() as tmp:
    out = {n: os.path.join(tmp, n) for n in ("g.y", "k.h", "n.inc", "r.inc", "s.inc", "ra.inc", "c.inc", "f.inc",
                                             "w.inc", "l.inc", "h.inc", "z.inc")}
    made_rows = ["--rows", out["r.inc"], "--settings", out["s.inc"], "--ranges", out["ra.inc"], "--cells", out["c.inc"],
                 "--fields", out["f.inc"], "--sizes", out["z.inc"]]
    small = os.path.join(fixtures, "table.txt")
    rc, err = run(small, "--grammar", os.path.join(fixtures, "grammar.y"), out["g.y"],
                  "--kinds", out["k.h"], "--names", out["n.inc"], *made_rows, "--keywords", out["w.inc"],
                  "--listing", out["l.inc"], "--handlers", tmp, "core,extra")
    if rc:
        faults.append(f"the small table was refused: {err}")
    else:
        same(os.path.join(fixtures, "grammar.expected.y"), out["g.y"], "grammar")
        same(os.path.join(fixtures, "kinds.expected.h"), out["k.h"], "node kinds")
        same(os.path.join(fixtures, "keywords.expected.inc"), out["w.inc"], "keywords")
        same(os.path.join(fixtures, "names.expected.inc"), out["n.inc"], "kind names")
        same(os.path.join(fixtures, "rows.expected.inc"), out["r.inc"], "settings and kinds' rules")
        same(os.path.join(fixtures, "settings.expected.inc"), out["s.inc"], "list of settings")
        same(os.path.join(fixtures, "ranges.expected.inc"), out["ra.inc"], "settings' ranges")
        same(os.path.join(fixtures, "sizes.expected.inc"), out["z.inc"], "words' sized arguments")
        same(os.path.join(fixtures, "cells.expected.inc"), out["c.inc"], "settings' context cells")
        same(os.path.join(fixtures, "fields.expected.inc"), out["f.inc"], "settings' members of the context")
        same(os.path.join(fixtures, "listing.expected.inc"), out["l.inc"], "settings listing")
        for g in ("core", "extra"):
            same(os.path.join(fixtures, f"handlers_{g}.expected.inc"), os.path.join(tmp, f"words_handlers_{g}.inc"),
                 f"handlers of {g}")

    for path in sorted(glob.glob(os.path.join(fixtures, "*.txt"))):
        with open(path, encoding="utf-8") as f:
            first = f.readline()
        if not first.startswith("# fails: "):
            continue
        message = first[len("# fails: "):].strip()
        if os.path.basename(path).startswith("grammar_"):
            rc, err = run(path, "--grammar", os.path.join(fixtures, "grammar.y"), out["g.y"])
        else:
            rc, err = run(path, "--kinds", out["k.h"], "--handlers", tmp, "core,extra")
        if rc == 0:
            faults.append(f"{path} was accepted")
        elif not err.endswith(message):
            faults.append(f"{path}: expected '...{message}', got '{err}'")

    # The help: each fault made in a copy of the small table's help, and the message.
    with open(os.path.join(fixtures, "help.txt"), encoding="utf-8") as f:
        good_help = f.read()
    help_faults = [
        ("\tcall\tab;\n", "", "the word ab has no call form"),
        ("\tgives\twhat abc gives\tce que donne abc\n", "", "the word abc does not say what it gives"),
        ("\texample\tabc;\n", "", "the word abc has no example"),
        ("abc\tanother word\tun autre mot\n", "abc\tanother word\n", "the word abc needs one line of help in each language"),
        ("\targ\tx\ta value", "\targ\ty\ta value", "the argument y of a is in none of its call forms"),
        ("\tgives\twhat ab gives", "\tgive\twhat ab gives", "'give' is not a line of help of ab (call, arg, gives once, example)"),
        ("_big\t", "_small\t", "_small is not a word of the language"),
        ("Zeta\t", "zeta\t", "zeta has a second help"),
    ]
    for old, new, message in help_faults:
        broken = os.path.join(tmp, "help_broken.txt")
        with open(broken, "w", encoding="utf-8") as f:
            f.write(good_help.replace(old, new, 1))
        rc, err = run(small, "--help", broken, out["h.inc"])
        if rc == 0 or not err.endswith(message):
            faults.append(f"a help where {message!r} was not refused so: '{err}'")
    rc, err = run(small, "--help", os.path.join(fixtures, "help.txt"), out["h.inc"])
    if rc:
        faults.append(f"the small table's help was refused: {err}")
    else:
        same(os.path.join(fixtures, "help.expected.inc"), out["h.inc"], "help texts")
    rc, err = run(table, "--help", help_file, out["h.inc"])
    if rc:
        faults.append(f"the kernel's help was refused: {err}")
    else:
        same(out["h.inc"], os.path.join(built, "words_help.inc"), "built help texts")

    rc, err = run(small, "--keeps", os.path.join(fixtures, "keeps_changed.txt"))
    if rc == 0 or "K_ab was 299, is 302" not in err or "et_gone was 0x40000005, is gone" not in err \
            or "K_zeta" in err:
        faults.append(f"moved numbers not caught as they should be: '{err}'")

    rc, err = run(table, "--keeps", os.path.join(fixtures, "keeps.txt"))
    if rc:
        faults.append(err)

    # The build's groups are those it made files for.
    groups = sorted(os.path.basename(p)[len("words_handlers_"):-len(".inc")]
                    for p in glob.glob(os.path.join(built, "words_handlers_*.inc")))
    made = os.path.join(tmp, "made")
    os.mkdir(made)
    rc, err = run(table, "--grammar", grammar, out["g.y"], "--kinds", out["k.h"], "--names", out["n.inc"],
                  *made_rows, "--keywords", out["w.inc"], "--listing", out["l.inc"],
                  "--handlers", made, ",".join(groups))
    if rc:
        faults.append(f"the kernel's table was refused: {err}")
    else:
        same(out["g.y"], os.path.join(built, "treegrammar.y"), "built grammar")
        same(out["k.h"], os.path.join(built, "treeabs_kinds.h"), "built node kinds")
        same(out["n.inc"], os.path.join(built, "treeabs_kind_names.inc"), "built kind names")
        same(out["w.inc"], os.path.join(built, "treegrammar_keywords.inc"), "built keywords")
        same(out["r.inc"], os.path.join(built, "words_rows.inc"), "built settings and kinds' rules")
        same(out["s.inc"], os.path.join(built, "words_settings.inc"), "built list of settings")
        same(out["ra.inc"], os.path.join(built, "words_ranges.inc"), "built settings' ranges")
        same(out["z.inc"], os.path.join(built, "words_sizes.inc"), "built words' sized arguments")
        same(out["c.inc"], os.path.join(built, "words_cells.inc"), "built settings' context cells")
        same(out["f.inc"], os.path.join(built, "words_fields.inc"), "built settings' members of the context")
        same(out["l.inc"], os.path.join(built, "words_listing.inc"), "built settings listing")
        for g in groups:
            name = f"words_handlers_{g}.inc"
            same(os.path.join(made, name), os.path.join(built, name), f"built handlers of {g}")

# A handler bound to a kind named in the source is a second way of binding.
BY_HAND = re.compile(r"(tree_int_sethandler\s*\(\s*et_|\bset\s*\(\s*et_|\[\s*et_\w+\s*-\s*first\s*\]\s*=)")


def by_hand(folder):
    found = []
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.[ch]*"), recursive=True)):
        with open(path, encoding="utf-8", errors="replace") as f:
            found += [f"{path}:{n}" for n, line in enumerate(f, 1) if BY_HAND.search(line)]
    return found


if len(by_hand(os.path.join(fixtures, "by_hand"))) != 3:
    faults.append(f"the bindings by hand of {fixtures}/by_hand are not all caught")
kernel = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(table))))
faults += [f"{where}: binds a handler by hand, not from the table of words" for where in by_hand(kernel)]

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
