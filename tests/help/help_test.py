#!/usr/bin/env python3
"""The help of the words, as a user meets it.

  help_test.py examples ZELK WORDS_PY TABLE HELP [WORD ...]
  help_test.py forms ZELK WORDS_PY TABLE HELP [WORD ...]
  help_test.py terminal ZELK

examples: one console runs the example of every word (or of the words given),
each after a line of its own that marks where its output starts and a reset
(so that each example starts from a new session's state), and no example's
output holds an error that no try block caught; the session-ending words run last, each in a
console of its own, which they end. The same console then asks "help WORD;" of
every word: with no display and its output a pipe it prints the word's call
forms and example. Last, the help pages made by the build (beside ZELK) give
every word of the table its call forms, arguments, what it gives and example
in both languages.

forms: every call form the help prints runs as printed, each word's forms in
order in a console of their own, after the arguments were given values made
from their descriptions (a vector for "a real vector", a string for "a file",
nothing for "the name that receives"; an argument named as a word, a condition
or a word taken from a list is put in the form's text); none may be refused by
the grammar or for the count or kind of its arguments (an error of the values,
a file not found, counts as accepted). A form that a word's first line writes
(its word and parentheses) must be one of its call forms, with its argument
names: the first line is what a user reads first.

terminal: under a pseudo-terminal with a display, help hands the page, at the
word's anchor (which the page holds), to the desktop's opener (a stand-in that
writes down what it was given) and prints no text; an opener that fails (with
its noise on its standard error) leaves the texts printed and none of the
noise.
"""
import html
import importlib.util
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

# Their example ends the session.
SESSION_ENDERS = ("quit", "exit")
MARK = '"@@ %s";'
ERROR = "ZELK["
CAUGHT = " Information : an error occurred in the try block"


def uncaught(out):
    """Whether the output holds an error that no try block caught: the lines of
    an error (its message and the statement's place, indented) are followed by
    the line of a catch block that runs."""
    lines = out.split("\n")
    for k, line in enumerate(lines):
        if ERROR not in line:
            continue
        j = k + 1
        while j < len(lines) and lines[j].startswith("\t"):
            j += 1
        if j == len(lines) or not lines[j].startswith(CAUGHT):
            return True
    return False


def load_words(words_py):
    sys.path.insert(0, os.path.dirname(words_py))
    spec = importlib.util.spec_from_file_location("words", words_py)
    words = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(words)
    return words


def console_env(work, build):
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    # the outside programs of the maple and mathematica examples
    for name in ("maple", "MathKernel"):
        link = os.path.join(bin_dir, name)
        if not os.path.exists(link):
            os.symlink(os.path.join(build, "tests", "ocas_standin.py"), link)
    return {"PATH": bin_dir + ":/usr/bin:/bin", "HOME": work, "LANG": "en", "ZELKDIR": build,
            "ASAN_OPTIONS": "detect_leaks=0"}


def run_console(zelk, text, work, env):
    r = subprocess.run([zelk], input=text.encode(), cwd=work, env=env, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=300)
    return r.stdout.decode("utf-8", "replace")


def segments(out, names):
    """The output of each marked part, by name; a part whose mark is missing is absent."""
    found, order = {}, []
    for name in names:
        mark = '"@@ %s"' % name
        at = out.find(mark)
        if at >= 0:
            order.append((at, name, len(mark)))
    order.sort()
    for k, (at, name, n) in enumerate(order):
        end = order[k + 1][0] if k + 1 < len(order) else len(out)
        found[name] = out[at + n:end]
    return found


def check_examples(zelk, words_py, table_path, help_path, only):
    words = load_words(words_py)
    table = words.Table(table_path)
    helps = words.read_help(help_path, table)
    build = os.path.dirname(os.path.abspath(zelk))
    names = [w for w in helps if not only or w in only]
    spells = {a: w.word for w in table.words for a in w.also}
    faults = []
    with tempfile.TemporaryDirectory() as work:
        env = console_env(work, build)
        main = [w for w in names if w not in SESSION_ENDERS]
        text = "".join(MARK % w + "\nreset$\n" + "\n".join(helps[w].example) + "\n" for w in main)
        # the terminal's help of each word, after every example
        text += "".join(MARK % ("help " + w) + "\nhelp %s;\n" % w for w in main)
        out = run_console(zelk, text, work, env)
        parts = segments(out, main + ["help " + w for w in main])
        for w in main:
            if w not in parts:
                faults.append(f"{w}: its example did not run to its end (the next mark is missing)")
            elif uncaught(parts[w]):
                faults.append(f"{w}: its example gives an error:{parts[w]}")
            shown = parts.get("help " + w, "")
            # a spelling given by also= shows the help of the word it spells
            h = helps[spells.get(w, w)]
            if any(c not in shown for c in h.calls + h.example) or ERROR in shown:
                faults.append(f"{w}: help {w}; does not print its call forms and example:{shown}")
        for w in [w for w in names if w in SESSION_ENDERS]:
            out = run_console(zelk, MARK % w + "\n" + "\n".join(helps[w].example) + '\n"still running";\n', work, env)
            if ERROR in out or "still running" in out:
                faults.append(f"{w}: its example does not end the session:{out}")
    if not only:
        faults += check_pages(build, helps)
    return faults


# The messages of a refused form: the grammar's, and the refusals of a count or
# kind of arguments that no value would make right.
REFUSED = ("syntax error", "evalnum needs REAL or COMPLEX")
REFUSED_RE = re.compile(r"the function \S+ takes \d+ arguments")

# The value of an argument from its description (in English): the first rule
# whose words the description holds. None: the argument is a name the form
# makes or receives into, left unbound.
VALUES = [
    (r"\b(receives?|name of the new|new name|the name of|an identifier|to declare|declared|procedure)\b", None),
    (r"\bcomplex\b.*\bvector|\bvector\b.*\bcomplex", "vnumC[1:2:3:4]"),
    (r"\bvectors?\b|\babscissas\b|\bsamples\b|\bvalues at\b|\bfrequencies\b", "vnumR[1:2:3:4]"),
    (r"\barray\b|\bmatrix\b", "[1, 2 : 3, 4]"),
    (r"\bfolder\b", '"./"'),
    (r"\bfile\b|\blibrary\b|\bpath\b", '"zelk_form_file"'),
    (r"\btext\b|\bmessage\b|\bformat\b|\bstring\b|\bword\b|\bcommand\b|\boptions?\b", '"text"'),
    (r"\bangular variable\b|\bvariables?\b|\bunknown\b", None),
    (r"\bseries\b|\bpolynomials?\b|\bexpression\b|\bfunction\b", "1 + x + x^2"),
]


def form_value(description, words):
    """The value of an argument, and whether it is put in the form's text
    (a word the description lists, a condition) rather than assigned."""
    listed = re.match(r"(?:[^,:]*: )?([A-Za-z_]\w*), ", description)
    if listed and listed.group(1) in words:
        return listed.group(1), True
    if re.search(r"\bcondition\b", description):
        return "x > 2", True
    for pattern, value in VALUES:
        if re.search(pattern, description):
            return value, False
    return "1", False


def form_statement(call, put):
    """A call form as a statement: what the form leaves out (...) taken out,
    and the arguments put in its text replaced, outside its strings."""
    text = call.replace(", ...", "").replace("{ ... }", "{ }")
    text = re.sub(r"\{\s*\.\.\.\s*", "{ ", text)
    text = re.sub(r"\s*\.\.\.\s*\}", "; }", text).replace("...", "")
    parts = re.split(r'("[^"]*")', text.strip())
    for name, value in put.items():
        pattern = r"(?<![\w@])" + re.escape(name) + r"(?![\w])"
        parts = [p if p.startswith('"') else re.sub(pattern, value, p) for p in parts]
    text = "".join(parts)
    if not text.endswith((";", "$")):
        text += ";"
    return text


def form_script(h, words, helps):
    """The forms printed in the help of a word, in order, each after its mark;
    its arguments first given values made from their descriptions. A name the
    form receives into stays unbound; an argument named as a word of the
    language, a condition or a word from a list is put in the text."""
    lines, put = [], {}
    # a form of another word (REAL in integnum's) takes that word's arguments too
    args = list(h.args)
    for call in h.calls:
        other = re.search(r"(\w+)\s*\(", call)
        if other and other.group(1) in helps and other.group(1) != h.word:
            args += [a for a in helps[other.group(1)].args if a[0] not in {b[0] for b in args}]
    for name, en, _ in args:
        value, intext = form_value(en, words)
        if not re.match(r"^[A-Za-z_]\w*$", name):
            continue
        if value is None:
            continue
        if intext or name in words:
            put[name] = value
        else:
            lines.append(f"{name} = {value}$")
    for k, call in enumerate(h.calls):
        lines += [MARK % ("form %d" % k), form_statement(call, put)]
    return "\n".join(lines) + "\n"


def refused(out):
    """The message that refuses the form, or None."""
    for line in out.split("\n"):
        at = line.find(ERROR)
        if at < 0:
            continue
        text = line[line.find(":", at) + 1:].strip()
        if text.startswith(REFUSED) or any(r in text for r in REFUSED) or REFUSED_RE.search(text):
            return text
    return None


def first_line_forms(word, summary):
    """The forms of the word written in its first line: the word, then
    parentheses (or = and parentheses), up to their matching close; an
    example, from "e.g." (or "ex.") to the next semicolon, is not a form."""
    text = re.sub(r"\b(e\.g|ex)\.[^;]*", "", summary)
    forms = []
    for m in re.finditer(r"(?<![\w%])" + re.escape(word) + r"(\s*=\s*)?\(", text):
        depth, k = 0, m.end() - 1
        while k < len(text):
            depth += {"(": 1, ")": -1}.get(text[k], 0)
            if depth == 0:
                break
            k += 1
        forms.append(text[m.start():k + 1])
    return forms


def same_form(a, b):
    """Whether the form a is the call form b, as written or with what b leaves
    out (...) left out; any text stands for a text, and b's receiving name
    (y = ...) may go unwritten."""
    def flat(s):
        s = re.sub(r'"[^"]*"', '""', s)
        return re.sub(r"\s+", "", s).rstrip(";$")
    b = re.sub(r"^\w+\s*=\s*(?=\w+\()", "", b)
    return flat(a) in (flat(b), flat(b.replace(", ...", "")))


def check_first_lines(helps):
    """A form written in a word's first line, in either language, is one of its
    call forms (which check_forms runs)."""
    faults = []
    for w, h in helps.items():
        for lang, summary in zip(("en", "fr"), h.summary):
            for form in first_line_forms(w, summary):
                if not any(same_form(form, c) for c in h.calls):
                    faults.append(f"{w}: its first line ({lang}) writes {form}, which is none of its call forms {h.calls}")
    return faults


def check_forms(zelk, words_py, table_path, help_path, only):
    """Every call form the help prints runs, with values made from the
    descriptions of its arguments, and none is refused by the grammar or for
    its count or kind of arguments."""
    import concurrent.futures
    words = load_words(words_py)
    table = words.Table(table_path)
    helps = words.read_help(help_path, table)
    build = os.path.dirname(os.path.abspath(zelk))
    keywords = {s for w in table.words for s in [w.word] + w.also}
    # the forms of a word run in one console, in order: a later form may use
    # what an earlier one declared
    jobs = [w for w in helps if (not only or w in only) and w not in SESSION_ENDERS]
    first = check_first_lines({w: helps[w] for w in helps if not only or w in only})
    with tempfile.TemporaryDirectory() as work:
        env = console_env(work, build)

        def run(w):
            folder = os.path.join(work, "%d" % jobs.index(w))
            os.makedirs(folder, exist_ok=True)
            h = helps[w]
            out = run_console(zelk, form_script(h, keywords, helps), folder, env)
            parts = segments(out, ["form %d" % k for k in range(len(h.calls))])
            faults = []
            for k, call in enumerate(h.calls):
                part = parts.get("form %d" % k)
                why = refused(part) if part is not None else "it did not run (its mark is missing)"
                if why:
                    faults.append(f"{w}: the form {call} is refused: {why}")
            return faults

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            return first + [f for faults in pool.map(run, jobs) for f in faults]


def escape(text):
    """As the pages escape their texts."""
    return html.escape(text, quote=False).replace('"', "&quot;")


def check_pages(build, helps):
    faults = []
    for page, lang in (("zelk_en.html", 0), ("zelk.html", 1)):
        with open(os.path.join(build, page), encoding="utf-8") as f:
            text = f.read()
        for w, h in helps.items():
            # a word's entry, not an argument of the same name in another one
            found = re.search('<dt id="[^"]*"><code>%s</code></dt>' % re.escape(escape(w)), text)
            end = text.find("</pre></dd>", found.end()) if found else -1
            entry = text[found.start():end] if end >= 0 else ""
            wanted = [h.summary[lang], h.gives[lang], *h.calls, *h.example]
            for name, *texts in h.args:
                wanted += [name, texts[lang]]
            missing = [t for t in wanted if escape(t) not in entry]
            if missing:
                faults.append(f"{page}: the entry of {w} lacks {missing}")
    return faults


def run_pty(zelk, env, lines):
    """zelk under a pseudo-terminal: types each line at a prompt, then quit; what
    the terminal showed."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(zelk, [zelk], env)
    shown, typed, deadline = b"", 0, time.monotonic() + 60
    steps = [line + "\r" for line in lines] + ["quit;\r"]
    while time.monotonic() < deadline:
        if typed < len(steps) and shown.count(b"> ") > typed:
            os.write(fd, steps[typed].encode())
            typed += 1
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    os.close(fd)
    os.waitpid(pid, 0)
    return shown.decode("utf-8", "replace")


# What is typed, and the page and anchor the opener must be given.
OPENED = [("help;", "zelk_en.html", None), ("help subst;", "zelk_en.html", "subst"),
          ("? cos;", "zelk_en.html", "costabnum"), ("? _modenum;", "zelk_en.html", "_modenum"),
          ("help MACRO;", "zelk_en.html", "macro")]


def check_terminal(zelk):
    build = os.path.dirname(os.path.abspath(zelk))
    faults = []
    with tempfile.TemporaryDirectory() as work:
        env = console_env(work, build)
        env.update({"DISPLAY": ":99", "TERM": "xterm"})
        record = os.path.join(work, "opened")
        opener = os.path.join(work, "bin", "xdg-open")
        for status, noise in ((0, ""), (3, "xdg-open: no method available")):
            if os.path.exists(record):
                os.remove(record)
            with open(opener, "w") as f:
                f.write(f'#!/bin/sh\necho "$1" >> "{record}"\necho "{noise}" >&2\nexit {status}\n')
            os.chmod(opener, 0o755)
            shown = run_pty(zelk, env, [typed for typed, _, _ in OPENED])
            opened = open(record).read().split("\n")[:-1] if os.path.exists(record) else []
            want = ["file://%s/zelk_en.html%s" % (build, "#" + a if a else "") for _, _, a in OPENED]
            if opened != want:
                faults.append(f"opener exiting {status}: it was given {opened}, not {want}")
            printed = shown.count("Example:")
            if printed != (0 if status == 0 else len(OPENED) - 1) or (status != 0) != ("The words:" in shown):
                faults.append(f"opener exiting {status}: the help texts printed are not those expected:{shown}")
            if noise and noise in shown:
                faults.append(f"the opener's noise reached the terminal:{shown}")
            if ERROR in shown:
                faults.append(f"opener exiting {status}: an error was shown:{shown}")
        with open(os.path.join(build, "zelk_en.html"), encoding="utf-8") as f:
            page = f.read()
        faults += [f"the page has no anchor {a}" for _, _, a in OPENED if a and f'id="{a}"' not in page]
    return faults


def main(argv):
    if len(argv) >= 2:
        argv[1] = os.path.abspath(argv[1])
    if argv[:1] == ["examples"] and len(argv) >= 5:
        faults = check_examples(argv[1], argv[2], argv[3], argv[4], set(argv[5:]))
    elif argv[:1] == ["forms"] and len(argv) >= 5:
        faults = check_forms(argv[1], argv[2], argv[3], argv[4], set(argv[5:]))
    elif argv[:1] == ["terminal"] and len(argv) == 2:
        faults = check_terminal(argv[1])
    else:
        sys.exit(__doc__)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
