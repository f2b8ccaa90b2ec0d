#!/usr/bin/env python3
"""The console at a terminal: runs zelk under a pseudo-terminal, types lines
and keys, and checks what the terminal shows, the exit status and what the
history file holds afterwards.

Usage: terminal_test.py ZELK

Each case starts zelk afresh in an empty HOME, its working folder (LANG=fr, TERM=xterm, a terminal
of 24 by 80, which is zelk's controlling terminal, so that Ctrl-C sends the
interrupt as it would to a person's program). A step that ends with Enter (or
Ctrl-C) waits for the next prompt before the following step is typed, as a person would;
other keys are typed at once; a step that is a function is called with the
terminal and the working folder.
"""
import fcntl
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

UP, DOWN, LEFT = "\x1b[A", "\x1b[B", "\x1b[D"
CTRL_C, CTRL_L, CTRL_D = "\x03", "\x0c", "\x04"
ENTER = "\r"
DIR = object()  # the history file is a directory: it can be neither read nor written


# Ctrl-C typed while a statement runs: the statement waits for the file "go",
# made only once the key was typed, so the key surely reached it running.
# The statement fits the line, so that the editor draws it without wrapping.
def interrupt_running(term, home):
    term.type('k=0$ while (k==0) do { try { f=file_open("go",read)$ k=1$ } catch { }; };' + ENTER)
    term.wait_running()
    term.type(CTRL_C)
    mark = len(term.out)
    open(os.path.join(home, "go"), "w").close()
    # the next prompt comes only once the statement has ended
    while not term.closed and not term.out[mark:].endswith(b"> "):
        term.read()


# What a key typed plainly into the line, or a line that reached the scanner
# broken, would show.
NEVER = [b"^[", b"^L", b"erreur de syntaxe", b"syntax error"]

# name, history file before, steps, texts shown in this order, history file after
# (None: not looked at); a sixth field names variables the environment lacks,
# a seventh gives variables their own values
CASES = [
    ("Up runs the line before again",
     None,
     ["a = 2$" + ENTER, "a + 1;" + ENTER, UP + ENTER, "quit;" + ENTER],
     [b"> a + 1;\r\n" + b" " * 25 + b"3\r\n", b"a + 1;\r\n" + b" " * 25 + b"3\r\n"],
     b"a = 2$\na + 1;\na + 1;\n"),
    ("Up twice then Down gives the newest line, Left edits inside the line",
     None,
     ["n = 10$" + ENTER, "n = n + 1$" + ENTER, UP + UP + DOWN + ENTER,
      "m = 3$" + LEFT + LEFT + "1" + ENTER, "n + m;" + ENTER, "quit;" + ENTER],
     [b" " * 24 + b"25\r\n"],
     b"n = 10$\nn = n + 1$\nn = n + 1$\nm = 13$\nn + m;\n"),
    ("Ctrl-L clears the screen and keeps the line being typed",
     None,
     ["a = 2$" + ENTER, CTRL_L, "a;" + ENTER, "a" + CTRL_L, " + 1;" + ENTER, "quit;" + ENTER],
     [b"\x1b[H\x1b[2J", b"a =" + b" " * 26 + b"2\r\n", b"\x1b[H\x1b[2J", b" " * 25 + b"3\r\n"],
     b"a = 2$\na;\na + 1;\n"),
    ("cls clears the screen as the line editor does, not by the plain escape",
     None,
     ["a = 2$" + ENTER, "cls;" + ENTER, "a;" + ENTER, "quit;" + ENTER],
     [b"cls;\r\n\x1b[H\x1b[2J", b"a =" + b" " * 26 + b"2\r\n"],
     b"a = 2$\ncls;\na;\n"),
    ("Up reaches the statements of the last session, whose file holds this one's after",
     b"k = 41$\n",
     [UP + ENTER, "k + 1;" + ENTER, "quit;" + ENTER],
     [b"k = 41$\r\n", b" " * 24 + b"42\r\n"],
     b"k = 41$\nk + 1;\n"),
    ("Without a user directory the history file is the working folder's",
     b"k = 41$\n",
     [UP + ENTER, "k + 1;" + ENTER, "quit;" + ENTER],
     [b"k = 41$\r\n", b" " * 24 + b"42\r\n"],
     b"k = 41$\nk + 1;\n",
     ["HOME"]),
    ("A history file that cannot be read or written leaves the session's history",
     DIR,
     ["b = 4$" + ENTER, UP + ENTER, "b;" + ENTER, "quit;" + ENTER],
     ["le fichier d'historique ne peut pas être ouvert".encode(), b"b =" + b" " * 26 + b"4\r\n"],
     None),
    ("Ctrl-D on an empty line ends the session",
     None,
     ["c = 5$" + ENTER, "c;" + ENTER, CTRL_D],
     [b"c =" + b" " * 26 + b"5\r\n"],
     b"c = 5$\nc;\n"),
    ("Ctrl-C discards the line being typed, alone or continuing a statement, and keeps the session",
     None,
     ["abc + 1" + CTRL_C, "2+3;" + ENTER, CTRL_C, "a = 1 +" + ENTER, "5" + CTRL_C, "2;" + ENTER,
      "a;" + ENTER, "quit;" + ENTER],
     [b"> abc + 1^C\r\n> 2+3;\r\n" + b" " * 25 + b"5\r\n", b"> ^C\r\n> a = 1 +\r\n..> 5^C\r\n..> 2;\r\n",
      b"a =" + b" " * 26 + b"3\r\n"],
     b"2+3;\na = 1 +\n2;\na;\n"),
    ("Ctrl-C on an empty line drops the statement begun, which the prompt shows pending",
     None,
     ["b = 1 +" + ENTER, CTRL_C, "b = 7$" + ENTER, "c = 2 *" + ENTER, "3" + CTRL_C, CTRL_C, "b;" + ENTER,
      "c;" + ENTER, "quit;" + ENTER],
     [b"> b = 1 +\r\n..> ^C\r\n> b = 7$\r\n", b"> c = 2 *\r\n..> 3^C\r\n..> ^C\r\n> b;\r\n",
      b"b =" + b" " * 26 + b"7\r\n", b"c : identificateur inconnu"],
     b"b = 7$\nb;\nc;\n"),
    ("The history holds the statements typed, not those a procedure runs at integnum's calls",
     None,
     ["macro f[N, X, Y, DY] { DY[1] = -Y[1]$ };" + ENTER,
      "A = integnum(0, 1, 0.5, 1e-12, 1, 0.01, f, vnumR[1])$" + ENTER, "quit;" + ENTER],
     [],
     b"macro f[N, X, Y, DY] { DY[1] = -Y[1]$ };\nA = integnum(0, 1, 0.5, 1e-12, 1, 0.01, f, vnumR[1])$\n"),
    ("Ctrl-C while a statement runs is ignored: it runs to its end and the session goes on",
     None,
     ["_info off$" + ENTER, interrupt_running, "k + 1;" + ENTER, "quit;" + ENTER],
     [b" " * 25 + b"2\r\n"],
     None),
    ("Text outside ASCII is typed and recalled whole",
     None,
     ['s = "\u00e9t\u00e9"$' + ENTER, UP + LEFT + LEFT + "\u00e0" + ENTER, "s;" + ENTER, "quit;" + ENTER],
     ['s = "\u00e9t\u00e9\u00e0"\r\n'.encode()],
     's = "\u00e9t\u00e9"$\ns = "\u00e9t\u00e9\u00e0"$\ns;\n'.encode()),
    ("The lines of a block whose program cannot start are the program's: none runs",
     None,
     ["maple;" + ENTER, "k = 42;" + ENTER, "% k = 43;" + ENTER, "end;" + ENTER, "k;" + ENTER,
      "gnuplot;" + ENTER, "% g = 1;" + ENTER, "end;" + ENTER, "g;" + ENTER, "quit;" + ENTER],
     ["cmaple ne peut pas être lancé : No such file or directory".encode(), b"maple> ", b"maple> ", b"maple> ",
      b"k : identificateur inconnu", "gnuplot ne peut pas être lancé".encode(), b"gnuplot> ", b"gnuplot> ",
      b"g : identificateur inconnu"],
     None, [], {"PATH": "/nonexistent"}),
]

GUARD = 300  # seconds without any output before a run counts as hung


class Terminal:
    def __init__(self, zelk, home, unset, setenv):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        env = {"LANG": "fr", "HOME": home, "TERM": "xterm", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "ZELKDIR": os.path.dirname(os.path.abspath(zelk)),
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1")}
        for name in unset:
            del env[name]
        env.update(setenv)
        self.proc = subprocess.Popen([os.path.abspath(zelk)], stdin=slave, stdout=slave, stderr=slave, env=env, cwd=home,
                                     start_new_session=True,
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.out = b""
        self.closed = False

    def read(self):
        r, _, _ = select.select([self.master], [], [], GUARD)
        if not r:
            raise RuntimeError("nothing shown for %d s; the terminal shows:\n%r" % (GUARD, self.out))
        try:
            data = os.read(self.master, 65536)
        except OSError:  # the program has ended and closed the terminal
            data = b""
        if not data:
            self.closed = True
        self.out += data

    # The editor waits for a line: it has printed a prompt after the last line end
    # and taken the terminal out of line mode (keys typed before that would be
    # echoed by the terminal itself). The master reads the terminal's modes.
    def wait_prompt(self, mark):
        while not self.closed and not (b"\n" in self.out[mark:] and self.out.endswith(b"> ")):
            self.read()
        until = time.monotonic() + GUARD
        while not self.closed and termios.tcgetattr(self.master)[3] & termios.ICANON:
            if time.monotonic() > until:
                raise RuntimeError("the terminal stays in line mode at the prompt")
            if select.select([self.master], [], [], 0.01)[0]:
                self.read()

    # A statement runs: the editor has given the terminal back its line mode.
    def wait_running(self):
        until = time.monotonic() + GUARD
        while not self.closed and not termios.tcgetattr(self.master)[3] & termios.ICANON:
            if time.monotonic() > until:
                raise RuntimeError("the terminal never leaves the editor's mode")
            if select.select([self.master], [], [], 0.01)[0]:
                self.read()

    def type(self, keys):
        os.write(self.master, keys.encode())

    def finish(self):
        while not self.closed:
            self.read()
        return self.proc.wait(timeout=GUARD)


def run(zelk, case):
    name, before, steps, shown, after = case[:5]
    unset = case[5] if len(case) > 5 else []
    setenv = case[6] if len(case) > 6 else {}
    home = tempfile.mkdtemp()
    history = os.path.join(home, "history.zelk")
    if before is DIR:
        os.mkdir(history)
    elif before is not None:
        with open(history, "wb") as f:
            f.write(before)
    term = Terminal(zelk, home, unset, setenv)
    try:
        term.wait_prompt(0)
        for keys in steps:
            if callable(keys):
                keys(term, home)
                continue
            mark = len(term.out)
            term.type(keys)
            if keys.endswith(ENTER) or keys.endswith(CTRL_C):
                term.wait_prompt(mark)
        status = term.finish()
    finally:
        if term.proc.poll() is None:
            term.proc.kill()
            term.proc.wait()
        os.close(term.master)
    faults = []
    if status != 0:
        faults.append("exit status %d" % status)
    pos = 0
    for text in shown:
        found = term.out.find(text, pos)
        if found < 0:
            faults.append("not shown (in this order): %r" % text)
            break
        pos = found + len(text)
    faults += ["shown: %r" % bad for bad in NEVER if bad in term.out]
    if after is not None:
        got = open(history, "rb").read() if os.path.isfile(history) else None
        if got != after:
            faults.append("history file holds %r, not %r" % (got, after))
    shutil.rmtree(home)
    if faults:
        print("FAIL %s:\n  %s\n  the terminal showed:\n%r" % (name, "\n  ".join(faults), term.out))
        return False
    print("ok   %s" % name)
    return True


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    ok = True
    for case in CASES:
        try:
            ok = run(sys.argv[1], case) and ok
        except RuntimeError as e:  # a run that hangs: the others would too
            print("FAIL %s: %s" % (case[0], e))
            return 1
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
