#!/usr/bin/env python3
"""A stand-in for Maple, MuPAD and Mathematica in the tests of the outside
algebra sessions. It speaks the pipe dialogue the kernel expects: it answers
the synchronization requests, computes integer arithmetic lines, keeps the
MathML markup put under a name and prints it back on a get, and has canned
markup for a few names and for the gcd of the test pair.

The program's name chooses the dialect: maple, cmaple8 or cmaple; MathKernel;
mupad. Environment:
  ZLK_STANDIN_TRANSCRIPT  file that receives every byte read, appended
  ZLK_STANDIN_MODEFILE    file that holds the mode when ZLK_STANDIN_MODE is not set,
                          read when the program starts
  ZLK_STANDIN_MODE        exit_at_start  ends before the first reply
                          silent_at_start  never replies
                          chatty  writes 100 KiB on its standard error first
                          bare_lf  ends its replies with a line feed alone
                          close_on=TEXT  closes its standard output when a line
                                         holding TEXT arrives
  ZLK_STANDIN_GCDFILE     file read at each gcd request: two lines of markup become
                          the two values, verbatim; without it (or when it does
                          not hold two lines) the canned gcd of the test pair
  ZLK_STANDIN_MARKUPFILE  file of lines "name markup": a get of the name prints
                          the markup verbatim (what follows the first space)
"""
import os
import re
import sys

NAME = os.path.basename(sys.argv[0])
DIALECT = {"maple": "maple", "cmaple8": "maple", "cmaple": "maple", "MathKernel": "mathematica",
           "mupad": "mupad"}.get(NAME, "maple")
MODE = os.environ.get("ZLK_STANDIN_MODE", "")
if not MODE and os.environ.get("ZLK_STANDIN_MODEFILE"):
    try:
        with open(os.environ["ZLK_STANDIN_MODEFILE"]) as f:
            MODE = f.read().strip()
    except OSError:
        pass
TRANSCRIPT = os.environ.get("ZLK_STANDIN_TRANSCRIPT")

MATH = "<math xmlns='http://www.w3.org/1998/Math/MathML'>"
CANNED = {
    "rat": MATH + '<cn type="rational">3<sep/>4</cn></math>',
    "re": MATH + '<cn type="real">1.5*10^(-3)</cn></math>',
    "pw": MATH + "<apply><power/><ci>a</ci><ci>b</ci><ci>c</ci></apply></math>",
    "poly": MATH + "<apply><plus/><apply><power/><ci>a</ci><cn>2</cn></apply><cn>1</cn></apply></math>",
    "sols": MATH + "<list><apply><eq/><ci>x</ci><cn>1</cn></apply>"
                   "<apply><eq/><ci>y</ci><cn>2</cn></apply></list></math>",
    "lg": MATH + "<apply><log/><logbase><cn>2</cn></logbase><cn>8</cn></apply></math>",
    "lg10": MATH + "<apply><log/><cn>1000</cn></apply></math>",
    "inv": MATH + "<apply><inverse/><ci>a</ci></apply></math>",
    "err": MATH + "<merror><mtext>division by zero</mtext></merror></math>",
    "unk": MATH + "<apply><plus/><cn>1</cn><bogus/></apply></math>",
    "bad": MATH + "<apply><plus/><cn>1</cn></math>",
}


def gcd_answer(name):
    """The gcd of the test pair name^2-1 and name-1, reduced: (name+1, 1)."""
    return (MATH + "<apply><plus/><ci>" + name + "</ci><cn>1</cn></apply></math>", MATH + "<cn>1</cn></math>")


def gcd_file():
    path = os.environ.get("ZLK_STANDIN_GCDFILE")
    try:
        with open(path) as f:
            lines = [l.rstrip("\n") for l in f if l.strip()]
    except (OSError, TypeError):
        return None
    return lines if len(lines) == 2 else None

out = sys.stdout.buffer
stored = {}
closed = False


def say(text):
    global closed
    if closed:
        return
    try:
        out.write(text.encode())
        out.flush()
    except BrokenPipeError:
        closed = True


def reply():
    text = {"maple": '"maplesynchro"\r\n', "mupad": "mupadsynchro", "mathematica": "mathematicaynchro\r\n"}[DIALECT]
    say(text.replace("\r\n", "\n") if MODE == "bare_lf" else text)


def issync(line):
    if DIALECT == "maple":
        return line == 'print("maplesynchro");'
    if DIALECT == "mupad":
        return 'Pref::promptString("mupadsynchro")' in line
    return line == "mathematicaynchro"


ARITH = re.compile(r"^[0-9+\-*/() ]+$")
PUT_START = re.compile(r'^([A-Za-z_][A-Za-z0-9_\[\]]*)(?::=|=)"(<math [^>]*>) \\$')
MAPLE_GET = re.compile(r'^printf\("\\"%s\\"\\n",MathML\[ExportContent\]\(([^()]*)\)\);$')
MMA_GET = re.compile(r'^ExportString\[([^,]*), "MathML",')


def markup_file():
    path = os.environ.get("ZLK_STANDIN_MARKUPFILE")
    given = {}
    try:
        with open(path) as f:
            for l in f:
                name, _, markup = l.rstrip("\n").partition(" ")
                given[name] = markup
    except (OSError, TypeError):
        pass
    return given


def answer_get(name):
    given = markup_file()
    if name in given:
        say("\r\n" + '"' + given[name] + '"\n')
        return
    markup = CANNED.get(name, stored.get(name, MATH + "<ci>" + name + "</ci></math>"))
    say("\r\n" + '"' + markup + '"\n')


def main():
    global closed
    started = False
    capture = None  # (name, parts) while a string of markup is being read
    log = open(TRANSCRIPT, "ab") if TRANSCRIPT else None
    for raw in iter(sys.stdin.buffer.readline, b""):
        if log:
            log.write(raw)
            log.flush()
        line = raw.decode(errors="replace").rstrip("\n")
        if MODE.startswith("close_on=") and MODE[len("close_on="):] in line and not closed:
            out.close()
            os.close(1)
            closed = True
        if capture is not None:
            if line.startswith('</math>"'):
                stored[capture[0]] = capture[1] + "".join(capture[2]) + "</math>"
                capture = None
            else:
                capture[2].append(line[:-1] if line.endswith("\\") else line)
            continue
        if issync(line):
            if not started:
                started = True
                if MODE == "exit_at_start":
                    return
                if MODE == "chatty":
                    for _ in range(100):
                        sys.stderr.write("x" * 1023 + "\n")
                    sys.stderr.flush()
            if MODE == "silent_at_start":
                continue
            reply()
            continue
        m = PUT_START.match(line)
        if m:
            capture = (m.group(1), m.group(2), [])
            continue
        m = MAPLE_GET.match(line) or MMA_GET.match(line)
        if m:
            answer_get(m.group(1))
            continue
        if line.startswith("__gcd := gcd("):
            a, b = re.match(r"__gcd := gcd\(([^,]*),([^,]*),", line).groups()
            given = gcd_file()
            if given:
                stored[a], stored[b] = given
            elif "<power/>" in stored.get(a, "") and "<power/>" not in stored.get(b, ""):
                name = re.search(r"<ci>([^<]*)</ci>", stored[a])
                stored[a], stored[b] = gcd_answer(name.group(1) if name else "x")
            continue
        if line in ("quit;", "quit:", "Quit"):
            return
        expr = line.rstrip(";").strip()
        if expr and ARITH.match(expr):
            say(str(eval(expr)) + "\n")


if __name__ == "__main__":
    main()
