#!/usr/bin/env python3
"""The kernel map's recipes against what an addition really needs.

  recipes_test.py WORDS_PY KINDS_PY BISON REPO FIXTURES

Each recipe of RECIPES in kernel/README.md ends its text with a sentence,
which may run on, "Files touched: `a`, `b`." (a path below kernel/ or the
repository root; one ending in "/" is a folder where one file changes). The
test makes the recipe's addition on copies of the tables and of the files a
generator reads, runs the generators with the build's arguments, and finds
which files must be written by hand for them to succeed and for what they
made to be served:

- the table itself (words.txt, kinds.txt), which gets the row;
- the grammar, when words.py stops on a word no rule names (then a rule is
  added to the copy beside one of the same shape and bison must take it);
- the help of the words, when words.py stops on a word without its help (as
  the build does);
- the file that includes a handler file made anew, when the handler its new
  row names is not in it;
- the owner's folder, when the list of initialisers made names one no source
  of that folder holds.

Each recipe must list exactly those files. The recipe of a kind of another
family lists the files with a `case BH_POLP` and a `case BH_HOMOG` label:
each list must name exactly the kernel sources that hold the label. FIXTURES/*.md are pages whose
recipes leave a file out or list one too many: each must be refused with the
faults its "<!-- fails: ... -->" lines give.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

words_py, kinds_py, bison, repo, fixtures = sys.argv[1:6]
kernel = os.path.join(repo, "kernel")
WORDS = "language/frontend/words.txt"
GRAMMAR = "language/frontend/treegrammar.y"
HELP = "help/keywords.txt"
KINDS = "coef/kinds.txt"
# The groups of handlers, as cmake/zelk_grammar.cmake gives them.
with open(os.path.join(repo, "cmake", "zelk_grammar.cmake"), encoding="utf-8") as f:
    GROUPS = ",".join(re.search(r"set\(ZELK_HANDLER_GROUPS([^)]*)\)", f.read()).group(1).split())


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def recipes(page):
    """{title: [listed path]} for each bold-titled recipe with a Files touched line."""
    out = {}
    for m in re.finditer(r"^\*\*(A new [^*]+?)\.\*\*(.*?)(?=^\*\*A new |^## |\Z)", page, re.M | re.S):
        files = re.search(r"^Files touched: ((?:.|\n)*?)\.$", m.group(2), re.M)
        if files:
            out[m.group(1)] = re.findall(r"`([^`]+)`", files.group(1))
    return out


class Copies:
    """The files an addition may touch, copied into a folder laid out as the repository."""

    def __init__(self, tmp):
        self.root = os.path.join(tmp, "repo")
        self.out = os.path.join(tmp, "made")
        for rel in (WORDS, GRAMMAR, KINDS):
            os.makedirs(os.path.dirname(os.path.join(self.root, "kernel", rel)), exist_ok=True)
            shutil.copy(os.path.join(kernel, rel), os.path.join(self.root, "kernel", rel))
        os.makedirs(os.path.join(self.root, "help"))
        # The kernel's folders, which kinds.py checks an owner against.
        for d in os.listdir(kernel):
            if os.path.isdir(os.path.join(kernel, d)):
                os.makedirs(os.path.join(self.root, "kernel", d), exist_ok=True)
        shutil.copy(os.path.join(repo, HELP), os.path.join(self.root, HELP))

    def path(self, rel):
        inside = os.path.join(self.root, "kernel", rel)
        return inside if os.path.exists(inside) else os.path.join(self.root, rel)

    def append(self, rel, text):
        write(self.path(rel), read(self.path(rel)) + text)

    def changed(self):
        out = set()
        for rel in (WORDS, GRAMMAR, KINDS):
            if read(self.path(rel)) != read(os.path.join(kernel, rel)):
                out.add(rel)
        if read(self.path(HELP)) != read(os.path.join(repo, HELP)):
            out.add(HELP)
        return out

    def words(self, into):
        """Runs words.py as cmake/zelk_grammar.cmake does; the made files by name, or the refusal."""
        shutil.rmtree(into, ignore_errors=True)
        os.makedirs(into)
        o = lambda n: os.path.join(into, n)
        r = subprocess.run([sys.executable, words_py, self.path(WORDS), "--grammar", self.path(GRAMMAR), o("treegrammar.y"),
                            "--kinds", o("treeabs_kinds.h"), "--names", o("treeabs_kind_names.inc"),
                            "--rows", o("words_rows.inc"), "--settings", o("words_settings.inc"),
                            "--ranges", o("words_ranges.inc"), "--cells", o("words_cells.inc"),
                            "--fields", o("words_fields.inc"),
                            "--keywords", o("treegrammar_keywords.inc"), "--listing", o("words_listing.inc"),
                            "--handlers", into, GROUPS, "--help", self.path(HELP), o("words_help.inc")],
                           capture_output=True, text=True)
        if r.returncode:
            return None, r.stderr.strip()
        return {n: read(o(n)) for n in os.listdir(into)}, ""

    def kinds(self, into):
        """Runs kinds.py as cmake/zelk_kinds.cmake does."""
        shutil.rmtree(into, ignore_errors=True)
        os.makedirs(into)
        o = lambda n: os.path.join(into, n)
        r = subprocess.run([sys.executable, kinds_py, self.path(KINDS), "--enum", o("coefkind_enum.inc"),
                            "--rows", o("coefkind_rows.inc"), "--lists", o("coefkind_lists.inc")],
                           capture_output=True, text=True)
        if r.returncode:
            return None, r.stderr.strip()
        return {n: read(o(n)) for n in os.listdir(into)}, ""


def sources(folder):
    for path in sorted(glob.glob(os.path.join(kernel, folder, "**", "*.*"), recursive=True)):
        if path.endswith((".cpp", ".h")):
            yield path


def includer(name):
    """The kernel source that includes the made file NAME."""
    for path in sources(""):
        if f'#include "{name}"' in read(path):
            return os.path.relpath(path, kernel)
    return None


def new_lines(before, after):
    old = set(before.splitlines())
    return [l for l in after.splitlines() if l not in old]


def word_addition(c, rows, word, help_entry, base, tmp):
    """Appends ROWS to the words table and does by hand what the build then asks; the files it needed."""
    needed = {WORDS}
    c.append(WORDS, rows)
    made, err = c.words(os.path.join(tmp, "w"))
    if made is None and f"the word {word} is named by no rule" in err:
        needed.add(GRAMMAR)
        # The rule beside a command of the same shape: deriv(expression, variable).
        g = read(c.path(GRAMMAR))
        line = next((l for l in g.splitlines() if l.lstrip().startswith("| \"deriv\" '('")), None)
        if line is None:
            return needed, "the grammar has no rule of deriv to write the new one beside"
        write(c.path(GRAMMAR), g.replace(line, line + "\n" + line.replace('"deriv"', f'"{word}"')
                                        .replace("et_deriv", f"et_{word}"), 1))
        made, err = c.words(os.path.join(tmp, "w"))
    if made is None and f"the word {word} has no help" in err:
        needed.add(HELP)
        c.append(HELP, help_entry)
        made, err = c.words(os.path.join(tmp, "w"))
    if made is None:
        return needed, f"words.py refused the addition: {err}"
    if GRAMMAR in needed:
        r = subprocess.run([bison, "--defines=g.tab.h", "-o", "g.tab.cpp", "treegrammar.y"], cwd=os.path.join(tmp, "w"),
                           capture_output=True, text=True)
        if r.returncode:
            return needed, f"bison refused the grammar with the new rule: {r.stderr.strip()}"
    for name in sorted(made):
        if not name.startswith("words_handlers_") or made[name] == base.get(name):
            continue
        home = includer(name)
        if home is None:
            return needed, f"no kernel source includes {name}"
        for row in new_lines(base.get(name, ""), made[name]):
            handler = re.match(r"\{etreeabs\(0x[0-9a-f]+\) /\* \w+ \*/, (\w+)", row)
            if handler and not re.search(rf"\b{handler.group(1)}\b", read(os.path.join(kernel, home))):
                needed.add(home)
    unexpected = c.changed() - needed
    if unexpected:
        return needed, f"the addition changed more than it needed: {sorted(unexpected)}"
    return needed, None


def free_word_numbers(path):
    """The numbers words.py --free gives, the ones the recipe tells to take."""
    r = subprocess.run([sys.executable, words_py, path, "--free"], capture_output=True, text=True)
    m = re.match(r"next word: (\d+)\nnext node kind: (0x[0-9a-f]+)\n$", r.stdout)
    if r.returncode or not m:
        raise SystemExit(f"words.py --free gave {r.stdout!r} {r.stderr!r}")
    return int(m.group(1)), int(m.group(2), 16)


# A new word taking the next free numbers: rows(token, value) gives its rows.
def free_word_addition(tmp, rows, word, help_entry):
    c = Copies(tmp)
    base, err = c.words(os.path.join(tmp, "base"))
    if base is None:
        return None, f"words.py refused the kernel's table: {err}"
    token, value = free_word_numbers(c.path(WORDS))
    return word_addition(c, rows(token, value), word, help_entry, base, tmp)


def needs_command(tmp):
    return free_word_addition(
        tmp, lambda token, value: f"word zlkprobe {token} help\n  kind zlkprobe {value:#x} handler=series:tree_zlkprobe_int\n",
        "zlkprobe", "zlkprobe\ta probe\tune sonde\n\tcall\tzlkprobe(p, x)\n"
                    "\tgives\ta probe\tune sonde\n\texample\tzlkprobe(1, x);\n")


def needs_setting(tmp):
    return free_word_addition(
        tmp, lambda token, value: (f"word _zlkprobe {token} help\n  kind show_zlkprobe {value:#x} show\n"
                                   f"  kind set_zlkprobe {value + 1:#x} set omp=refused\n"
                                   f"  kind get_zlkprobe {value + 2:#x} get\n"
                                   f"  setting zlkprobe int start=0 range=0..9\n"),
        "_zlkprobe", "_zlkprobe\ta probe\tune sonde\n\tcall\t_zlkprobe = n;\n"
                     "\tgives\tsets the probe\trègle la sonde\n\texample\t_zlkprobe = 1$\n")


def needs_kind(tmp):
    c = Copies(tmp)
    base, err = c.kinds(os.path.join(tmp, "base"))
    if base is None:
        return None, f"kinds.py refused the kernel's table: {err}"
    used = {int(n) for n in re.findall(r"^(\d+) ", read(c.path(KINDS)), re.M)}
    real, cplx = sorted(set(range(64)) - used)[:2]
    needed = {KINDS}
    # A real number kind pairs with its complex one: the pair is the addition.
    c.append(KINDS, f"{real} ZLKPROBE ZLKPROBE number numbers real float machine dbl 8 double double coefzlkprobe_vtable_init\n"
                    f"{cplx} ZZLKPROBE ZZLKPROBE number numbers complex float machine dbl 16 complexe complexe "
                    "coefzzlkprobe_vtable_init\n")
    made, err = c.kinds(os.path.join(tmp, "k"))
    if made is None:
        return needed, f"kinds.py refused the addition: {err}"
    for line in new_lines(base["coefkind_lists.inc"], made["coefkind_lists.inc"]):
        m = re.search(r"X\(BH_\w+, (\w+)\)", line)
        if m:
            defined = any(re.search(rf"\bvoid {m.group(1)}\(\)", read(p)) for p in sources("numbers"))
            if not defined:
                needed.add("numbers/")
    unexpected = c.changed() - needed
    if unexpected:
        return needed, f"the addition changed more than it needed: {sorted(unexpected)}"
    return needed, None


RECIPES = {"A new script command": needs_command, "A new setting": needs_setting,
           "A new coefficient kind": needs_kind}


def check(page, needs):
    """The faults of PAGE's recipes against NEEDS, {title: needed files}."""
    faults = []
    listed = recipes(page)
    for title in RECIPES:
        if title not in listed:
            faults.append(f"{title}: no line \"Files touched: ...\"")
            continue
        covers = lambda entry, path: path == entry or (entry.endswith("/") and path.startswith(entry))
        for entry in listed[title]:
            if not any(covers(entry, p) for p in needs[title]):
                faults.append(f"{title}: lists {entry}, which the addition does not need")
        for path in sorted(needs[title]):
            if not any(covers(e, path) for e in listed[title]):
                faults.append(f"{title}: leaves out {path}, which the addition needs")
    return faults


def switch_faults(page):
    """The recipe's lists of the files with a `case BH_...` label, against the
    kernel's sources: a file the list leaves out and a listed file without
    the label are both faults."""
    out = []
    lists = dict(re.findall(r"`case (BH_\w+)`:\s*((?:`[^`]+`,?\s*)+)", page))
    for label in ("BH_POLP", "BH_HOMOG"):
        if label not in lists:
            out.append(f"no list of the files with `case {label}`")
            continue
        listed = set(re.findall(r"`([^`]+)`", lists[label]))
        have = set()
        for path in sources(""):
            if re.search(r"\bcase\s+" + label + r"\b", read(path)):
                have.add(os.path.relpath(path, kernel))
        out += [f"`case {label}` list leaves out {p}" for p in sorted(have - listed)]
        out += [f"`case {label}` list names {p}, which has no such label" for p in sorted(listed - have)]
    return out


faults = []
needs = {}
readme = read(os.path.join(kernel, "README.md"))
faults += switch_faults(readme)
# The check sees a file left out and a file named without the label.
m = re.search(r"`case BH_HOMOG`: `([^`]+)`", readme)
if m:
    altered = readme.replace(f"`case BH_HOMOG`: `{m.group(1)}`", "`case BH_HOMOG`: `coef/kinds.h`", 1)
    want = {f"`case BH_HOMOG` list leaves out {m.group(1)}",
            "`case BH_HOMOG` list names coef/kinds.h, which has no such label"}
    if set(switch_faults(altered)) != want:
        faults.append(f"the switch lists' check gave {switch_faults(altered)} for a page altered to {want}")
with tempfile.TemporaryDirectory() as tmp:
    for title, derive in RECIPES.items():
        os.makedirs(os.path.join(tmp, title))
        needed, err = derive(os.path.join(tmp, title))
        if err:
            faults.append(f"{title}: {err}")
        needs[title] = needed or set()
for title in RECIPES:
    print(f"{title} needs: {', '.join(sorted(needs[title]))}")
faults += check(read(os.path.join(kernel, "README.md")), needs)

for path in sorted(glob.glob(os.path.join(fixtures, "*.md"))):
    page = read(path)
    expected = re.findall(r"^<!-- fails: (.*) -->$", page, re.M)
    got = check(page, needs)
    if not expected or sorted(got) != sorted(expected):
        faults.append(f"{path}: refused with {got}, not {expected}")

for f in faults:
    print(f)
print(f"{len(RECIPES)} recipes checked, {len(faults)} faults")
sys.exit(1 if faults else 0)
