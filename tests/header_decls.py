#!/usr/bin/env python3
"""Fails when one function is declared in two headers of a source tree.

Every header under the root goes into one translation unit, which clang
preprocesses (so that a declaration made by a macro sits where the macro is
used) and then parses. The compiler decides which declarations are the same
function: it links each redeclaration to the one before it ("prev" in the AST
dump), whatever spelling the parameter types have. Overloads, functions of
other namespaces or classes, and a declaration and its definition in one header
are not reported; an inline definition counts as a declaration.

Usage: header_decls.py COMPILER ROOT [-I DIR]...
       header_decls.py --fixture COMPILER DIR
With --fixture, DIR holds a tree with known repeats and the report the scan
must print for it (expected.txt); the check passes only when the scan fails
with exactly that report.
"""
import os
import re
import subprocess
import sys
import tempfile
import threading

DECL_KINDS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl",
              "CXXDestructorDecl", "CXXConversionDecl"}
SCOPE_KINDS = {"NamespaceDecl", "CXXRecordDecl"}
FLAGS = {"imported", "implicit", "used", "referenced", "invalid", "hidden",
         "constexpr", "consteval", "struct", "class", "union"}

# One printed source location. The dump leaves out the file (and the line)
# when they are the same as in the location printed before, so the current
# file is carried from one location to the next.
LOC = r"(?:<invalid sloc>|(?:<[^<>]*>|[^\s,<>]+):\d+:\d+|col:\d+)"
NODE = re.compile(r"^(?P<tree>[ |`-]*)(?P<kind>[A-Za-z]+) 0x(?P<addr>[0-9a-f]+)"
                  r"(?: parent 0x[0-9a-f]+)?(?: prev 0x(?P<prev>[0-9a-f]+))?"
                  r" <(?P<range>" + LOC + r"(?:, " + LOC + r")?)>"
                  r"(?: (?P<loc>" + LOC + r"))?(?P<rest>.*)$")
ONE_LOC = re.compile(LOC)


class Where:
    def __init__(self):
        self.file = ""
        self.line = 0

    def step(self, loc):
        if loc.startswith("col:") or loc == "<invalid sloc>":
            return
        name, line, _ = loc.rsplit(":", 2)
        if name != "line":
            self.file = name
        self.line = int(line)


def parse_dump(lines):
    """Yields (addr, prev, file, line, qualified name, type) of each function."""
    where = Where()
    scopes = []  # (depth, name)
    for text in lines:
        m = NODE.match(text)
        if not m:
            continue
        for loc in ONE_LOC.findall(m.group("range")):
            where.step(loc)
        if m.group("loc"):
            where.step(m.group("loc"))
        kind = m.group("kind")
        depth = len(m.group("tree"))
        while scopes and scopes[-1][0] >= depth:
            scopes.pop()
        if kind not in DECL_KINDS and kind not in SCOPE_KINDS:
            continue
        rest = m.group("rest").split()
        if "implicit" in rest[:4] and kind in DECL_KINDS:
            continue  # written by the compiler, at its class's place
        words = []
        for w in rest:
            if w.startswith("'"):
                break
            words.append(w)
        while words and words[0] in FLAGS:
            words.pop(0)
        name = " ".join(words)
        if kind in SCOPE_KINDS:
            if kind == "CXXRecordDecl" and "definition" not in rest:
                continue
            words = [w for w in words if w != "definition"]
            scopes.append((depth, words[0] if words else "(anonymous)"))
            continue
        typ = m.group("rest")
        typ = typ[typ.find("'"):]
        typ = typ[:typ.find("'", 1) + 1] if typ else ""
        qual = "::".join([s for _, s in scopes] + [name])
        yield (m.group("addr"), m.group("prev"), where.file, where.line, qual, typ)


def scan(compiler, root, includes):
    root = os.path.realpath(root)
    headers = sorted(os.path.join(d, f) for d, _, fs in os.walk(root)
                     for f in fs if f.endswith(".h"))
    if not headers:
        print("no headers under " + root)
        return 2
    flags = ["-std=c++20"] + ["-I" + i for i in includes]
    with tempfile.TemporaryDirectory() as tmp:
        unit = os.path.join(tmp, "all_headers.cpp")
        with open(unit, "w") as out:
            for h in headers:
                out.write('#include "%s"\n' % h)
        pre = subprocess.run([compiler, "-E"] + flags + [unit],
                             capture_output=True, text=True)
        if pre.returncode != 0:
            print("the headers do not preprocess together:\n" + pre.stderr)
            return 2
        dump = subprocess.Popen([compiler, "-x", "c++", "-fsyntax-only",
                                 "-fno-color-diagnostics", "-Xclang", "-ast-dump",
                                 "-"] + flags,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        # The input is written by a thread of its own so that neither pipe fills.
        feeder = threading.Thread(target=lambda: (dump.stdin.write(pre.stdout),
                                                  dump.stdin.close()))
        feeder.start()
        errs = []
        reader = threading.Thread(target=lambda: errs.append(dump.stderr.read()))
        reader.start()
        decls = list(parse_dump(dump.stdout))
        feeder.join()
        reader.join()
        dump.wait()

    parent = {}

    def find(a):
        while parent.get(a, a) != a:
            parent[a] = parent.get(parent[a], parent[a])
            a = parent[a]
        return a

    for addr, prev, _, _, _, _ in decls:
        if prev:
            parent[find(addr)] = find(prev)
    groups = {}
    for addr, _, file, line, qual, typ in decls:
        if not file.startswith(root + os.sep):
            continue
        groups.setdefault(find(addr), []).append(
            (os.path.relpath(file, root), line, qual, typ))
    repeats = []
    for members in groups.values():
        if len({f for f, _, _, _ in members}) > 1:
            _, _, qual, typ = members[0]
            places = sorted({"%s:%d" % (f, l) for f, l, _, _ in members})
            repeats.append("%s %s declared in %s" % (qual, typ, ", ".join(places)))
    if repeats:
        print("functions declared in more than one header:")
        for r in sorted(repeats):
            print("  " + r)
    # Two definitions of one inline function cannot share a unit: clang says so
    # too, and any other error means the scan did not see every header.
    problems = [l for l in errs[0].splitlines() if "error:" in l]
    if problems:
        print("errors of the unit of all headers:")
        for p in problems:
            print("  " + p.replace(root + os.sep, ""))
    if not decls:
        print("no function declarations found: is the compiler clang?")
        return 2
    return 1 if repeats or problems else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--fixture":
        compiler, folder = argv[2], argv[3]
        with open(os.path.join(folder, "expected.txt")) as f:
            expected = f.read()
        got = subprocess.run([sys.executable, argv[0], compiler,
                              os.path.join(folder, "tree")],
                             capture_output=True, text=True)
        if got.returncode != 1 or got.stdout != expected:
            print("exit status %d (1 expected), report:\n%s\nexpected:\n%s%s" %
                  (got.returncode, got.stdout, expected, got.stderr))
            return 1
        return 0
    if len(argv) < 3:
        print(__doc__)
        return 2
    includes = []
    args = argv[3:]
    while args:
        if args[0] == "-I" and len(args) > 1:
            includes.append(args[1])
            args = args[2:]
        elif args[0].startswith("-I"):
            includes.append(args[0][2:])
            args = args[1:]
        else:
            includes.append(args[0])
            args = args[1:]
    try:
        return scan(argv[1], argv[2], includes)
    except FileNotFoundError:
        print("no compiler %s: the scan needs clang++ (scripts/setup-debian.sh "
              "installs it)" % argv[1])
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
