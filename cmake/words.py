#!/usr/bin/env python3
"""The table of script words and the files the build makes from it.

The table (kernel/language/frontend/words.txt) has one row a line:
  token NAME NUMBER [<type>] ["text"]   a token that is not a word
  word WORD NUMBER [token=NAME] [also=W,...] [help] [rule=none]
       [sizes=PLACE:BOUND[:own]|PLACE:memory,...]
                                        a word: its token K_WORD (or NAME) and
                                        its number, other spellings after also=,
                                        help: a subject of "? WORD"; sizes: the
                                        arguments (from 0; all: every number)
                                        whose value sizes the work, each with
                                        the largest magnitude the kernel takes
                                        (BOUND:own: the handler refuses past it
                                        with a message of its own; memory: its
                                        handler's request for memory alone
                                        bounds it); every word
                                        is named by a rule of the grammar, or
                                        made here for its setting (rule=none:
                                        a help subject only)
    kind NAME VALUE [show|set|get] [omp=refused|omp=contextsafe] [rule=hand]
         [handler=GROUP:EXPR]
                                        indented under a word: a node kind its
                                        rules build, its part in the word's
                                        setting (with its rule made here unless
                                        rule=hand), whether a parallel region
                                        refuses it, its handler: the C++
                                        expression EXPR (written without
                                        spaces) bound by the group GROUP;
                                        a kind with no part in a setting says
                                        why it has none: handler=interp (the
                                        interpreter's own), unbuilt (not built
                                        yet: error 701) or never (no tree holds
                                        it at run time)
    setting TAG FORM start=VALUE|hand [field=NAME [type=CTYPE]]
                     [range=LO..HI] [get=EXPR] [set=EXPR]
                     [display=hand] [write=hand] [env|env=hand]
                     [list=POS,STYLE[,WIDTH]] [# why]
                                        indented under a word: its setting;
                                        start=VALUE: the context keeps it in a
                                        cell of the table's, VALUE at start and
                                        after reset (get= and set= may then be
                                        left out), or in its member NAME
                                        (field=), of the form's C type or
                                        CTYPE, reached through get= and set=;
                                        a range holds the start value;
                                        start=hand: kept outside the context
                                        or in a list, buffer or record of its
                                        own, which the row says after "#";
                                        list=: its row in the settings listing,
                                        at POS (from 1, each once), its name
                                        padded to WIDTH (11), STYLE int, onoff,
                                        text (quoted) or hand (written in C++)
  kind NAME VALUE [omp=...] [handler=...]
                                        a node kind no word names
  unused VALUE                          a node value that names no kind
Blank lines and lines starting with # are comments.

  words.py TABLE [--grammar IN OUT] [--kinds OUT] [--names OUT] [--rows OUT]
           [--settings OUT] [--ranges OUT] [--sizes OUT] [--cells OUT] [--fields OUT] [--keywords OUT]
           [--listing OUT] [--handlers DIR GROUP,...] [--keeps FILE] [--free]
           [--help FILE OUT]

--grammar writes IN with its line @TOKENS@ replaced by the %token rows, and
@HELP_WORDS@, @SETTING_RULES@, @SETTING_READS@ by the rules that name a word
as a help subject, a setting shown or written, a setting read;
--kinds writes the node kinds header; --names the kinds' names by value;
--keywords the scanner's keyword rows; --rows the settings' rules, the kinds'
parallel rules and the kinds bound by a group as macro calls (ZLK_SETTING_...,
ZLK_KIND_...); --settings the settings in the order of their names
(ZLK_SETTING_TAG); --ranges the limits of the settings given a range
(ZLK_SETTING_RANGE, ZLK_SETTING_RANGE_SIZE); --sizes the bounds of the words'
sized arguments, checked before a handler runs (ZLK_WORD_SIZE); --cells the context cells of the
settings given a start value and the start values of those kept in a member
(ZLK_SETTING_CELL, ZLK_SETTING_START); --fields those members
(ZLK_SETTING_FIELD); --listing the rows of the
settings listing in their order (ZLK_LIST_...);
--handlers writes in DIR words_handlers_GROUP.inc for each GROUP, the rows
{et_NAME, EXPR}, of the kinds whose handler that group binds: the group's
bind function includes it in its table, where EXPR is declared;
--keeps fails when a name=number pair of FILE is no longer in the table.
--free prints the numbers a new word and a new node kind take.
--help reads the help of the words (help/keywords.txt, described at its top),
fails on a word of the table without its call forms, what it gives and an
example in both languages, or on help for no word, and writes OUT, the rows of
the kernel's help texts (ZLK_HELP_TEXT).
A file is rewritten only when it changes, so that an edit of the table
rebuilds no more than what it changes. Any fault of the table stops with
"TABLE:LINE: what".
"""
import re
import sys

from genfile import write_if_changed

WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
# Node values: the statement list below, the kinds proper from FIRST_KIND.
FIRST_KIND = 0x40000000
LPARA = 0x3FFFFFFF


class TableError(Exception):
    pass


class Token:
    def __init__(self, name, number, vtype, text, line):
        self.name, self.number, self.vtype, self.text, self.line = name, number, vtype, text, line


class Word(Token):
    def __init__(self, word, number, name, also, line):
        super().__init__(name, number, "<ival>", word, line)
        self.word, self.also, self.kinds = word, also, []
        self.help = False  # "? WORD" shows its help page
        self.rule = True  # named by a rule of the grammar; False: a help subject only
        self.sizes = []  # (place or -1 for every number, bound or None: the memory check's)


class Kind:
    def __init__(self, name, value, word, line):
        self.name, self.value, self.word, self.line = name, value, word, line
        self.roles = set()  # show, set, get: its part in the word's setting
        self.omp = None  # refused, contextsafe: inside a parallel region
        self.rule = True  # its grammar rule as a setting's made here; False: by hand
        self.handler = None  # (group, C++ expression) of the function that binds it
        self.mark = None  # interp, unbuilt, never: a kind the table gives no handler on purpose


# The grammar rule that writes a setting of each form, after its word.
SET_RULES = {
    "int": "'=' expression_entiere { $$ = glnode(@$, et_%s, T($3)); }",
    "size": "'=' expression_entiere { $$ = glnode(@$, et_%s, T($3)); }",
    "double": "'=' expression_double { $$ = glnode(@$, et_%s, T($3)); }",
    "bool": "on_off { $$ = gnode(@$, et_%s, B($2)); }",
    "string": "'=' operande_chaine { $$ = glnode(@$, et_%s, T($3)); }",
}

# How a setting of each form is shown and read back: the suffix of the
# zlk_varglobale*_display and tree_varglobale*2op_int routines, and its C type.
FORMS = {"int": ("int", "int32_t"), "double": ("dbl", "double"), "bool": ("bool", "bool"),
         "string": ("string", None), "size": ("sizet", "uint64_t"), "special": (None, None)}

# How a row of the settings listing prints its value, and the forms it takes:
# a number, ON or OFF, a text between quotes; hand: a row of its own in C++.
LIST_STYLES = {"int": ("int", "bool"), "onoff": ("bool",), "text": ("string",), "hand": tuple(FORMS)}
LIST_WIDTH = 11  # the padded name's columns unless the row gives its own

# The member of a context cell (runtime/objects/cctx.h, t_cctx::t_settingcell) that holds
# a setting of each form given a start value.
CELLS = {"int": "i", "double": "d", "bool": "b", "size": "z"}
# The C type of a setting's member (field=) of each form, unless it gives type=.
FIELD_TYPES = {"int": "int32_t", "double": "double", "bool": "bool", "size": "uint64_t"}
# Limits a range may name besides numbers.
RANGE_NAMES = {"INT32_MAX": 2**31 - 1, "INT32_MIN": -2**31, "UINT64_MAX": 2**64 - 1}


class Setting:
    def __init__(self, tag, form, word, line):
        self.tag, self.form, self.word, self.line = tag, form, word, line
        self.range = None  # (lo, hi) as C++ text
        self.get = self.set = None  # C++ expressions over cctx (and v for set)
        self.display = self.write = True  # made from the table; False: by hand
        self.env = None  # None: not kept by save_env; "table" or "hand"
        self.list = None  # (position, style, width) in the settings listing
        self.start = None  # C++ value of its context cell at start; "hand": kept in C++
        self.cell = None  # the number of its context cell, when it has one
        self.field = self.ctype = None  # its member of the context and that member's C type
        self.why = None  # where a value kept by hand lives, and why there


class Table:
    def __init__(self, path):
        self.path = path
        self.tokens = []  # every token, words included, in the table's order
        self.words = []
        self.kinds = []
        self.unused = []  # (value, line)
        self.settings = []
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                self._row(line.rstrip("\n"), n)
        self._check()

    def fail(self, line, what):
        raise TableError(f"{self.path}:{line}: {what}")

    def _number(self, text, line, base=10):
        try:
            return int(text, base)
        except ValueError:
            self.fail(line, f"'{text}' is not a number")

    def _row(self, text, n):
        body = text.strip()
        if not body or body.startswith("#"):
            return
        indented = text[0] in " \t"
        fields = body.split()
        what, args = fields[0], fields[1:]
        why = None
        if what == "setting" and "#" in body:
            body, _, why = body.partition("#")
            fields = body.split()
            what, args = fields[0], fields[1:]
            why = why.strip()
        if indented and what not in ("kind", "setting"):
            self.fail(n, f"an indented row is a kind or the setting of the word above, not '{what}'")
        if what == "setting" and not (indented and self.words):
            self.fail(n, "a setting row is indented under its word")
        if what == "token":
            if len(args) < 2 or not NAME.match(args[0]):
                self.fail(n, "a token row is: token NAME NUMBER [<type>] [\"text\"]")
            vtype = text_ = None
            rest = body.split(None, 3)[3] if len(args) > 2 else ""
            m = re.fullmatch(r"(<\w+>)?\s*(\"[^\"]*\")?", rest.strip())
            if not m:
                self.fail(n, f"cannot read '{rest}' after the token's number")
            vtype, text_ = m.group(1), m.group(2)
            self.tokens.append(Token(args[0], self._number(args[1], n), vtype, text_ and text_[1:-1], n))
        elif what == "word":
            if len(args) < 2:
                self.fail(n, "a word row is: word WORD NUMBER [token=NAME] [also=W,...]")
            word, name, also, sizes = args[0], "K_" + args[0], [], []
            for opt in args[2:]:
                key, _, value = opt.partition("=")
                if key == "token" and NAME.match(value):
                    name = value
                elif key == "also" and value:
                    also = value.split(",")
                elif key == "sizes":
                    marks = [(m.split(":") + ["", ""])[:3] for m in value.split(",")]
                    places = [p for p, _, _ in marks]
                    if not value or len(set(places)) != len(places) or not all(
                            (p == "all" or p.isdigit()) and (b == "memory" and not own or b.isdigit() and int(b) > 0
                                                              and own in ("", "own"))
                            for p, b, own in marks) or any(len(m.split(":")) > 3 for m in value.split(",")):
                        self.fail(n, f"sizes=\"{value}\" is not argument places (0, 1, ... or all, each once),"
                                     " each with its bound (PLACE:BOUND[:own] or PLACE:memory)")
                    sizes = [(-1 if p == "all" else int(p), None if b == "memory" or own else int(b))
                             for p, b, own in marks]
                elif opt in ("help", "rule=none"):
                    pass
                else:
                    self.fail(n, f"unknown field '{opt}'")
            for w in [word] + also:
                if not WORD.match(w):
                    self.fail(n, f"keyword \"{w}\" is not a word")
            w = Word(word, self._number(args[1], n), name, also, n)
            w.help = "help" in args[2:]
            w.rule = "rule=none" not in args[2:]
            w.sizes = sizes
            self.words.append(w)
            self.tokens.append(w)
        elif what == "kind":
            if len(args) < 2 or not NAME.match(args[0]):
                self.fail(n, "a kind row is: kind NAME VALUE [show|set|get] [omp=refused|contextsafe] [handler=G:E|interp|unbuilt|never]")
            if indented and not self.words:
                self.fail(n, "an indented kind with no word above it")
            word = self.words[-1] if indented else None
            k = Kind(args[0], self._number(args[1], n, 0), word, n)
            for opt in args[2:]:
                if opt in ("show", "set", "get") and word:
                    k.roles.add(opt)
                elif opt in ("omp=refused", "omp=contextsafe"):
                    k.omp = opt[4:]
                elif opt == "rule=hand":
                    k.rule = False
                elif opt in ("handler=interp", "handler=unbuilt", "handler=never"):
                    if k.handler or k.mark:
                        self.fail(n, f"kind {k.name} is given two handlers")
                    k.mark = opt[8:]
                elif opt.startswith("handler="):
                    group, _, expr = opt[8:].partition(":")
                    if not NAME.match(group) or not expr:
                        self.fail(n, "a handler is: handler=GROUP:EXPR")
                    if k.handler or k.mark:
                        self.fail(n, f"kind {k.name} is given two handlers")
                    k.handler = (group, expr)
                else:
                    self.fail(n, f"unknown field '{opt}'")
            self.kinds.append(k)
            if word:
                word.kinds.append(k)
        elif what == "setting":
            if len(args) < 2 or not NAME.match(args[0]) or args[1] not in FORMS:
                self.fail(n, "a setting row is: setting TAG " + "|".join(FORMS) + " [fields]")
            word = self.words[-1]
            if getattr(word, "setting", None):
                self.fail(n, f"the word {word.word} has a setting already")
            st = Setting(args[0], args[1], word, n)
            st.why = why or None
            for opt in args[2:]:
                key, _, value = opt.partition("=")
                if key == "range" and ".." in value:
                    st.range = tuple(value.split("..", 1))
                elif key in ("get", "set") and value and "," not in value:
                    setattr(st, key, value)
                elif opt in ("display=hand", "write=hand"):
                    setattr(st, key, False)
                elif opt in ("env", "env=hand"):
                    st.env = "hand" if value else "table"
                elif key == "list":
                    st.list = self._listing(value, n)
                elif key == "start" and value and "," not in value:
                    st.start = value
                elif key == "field" and NAME.match(value):
                    st.field = value
                elif key == "type" and value and "," not in value:
                    st.ctype = value
                else:
                    self.fail(n, f"unknown field '{opt}'")
            word.setting = st
            self.settings.append(st)
        elif what == "unused":
            if len(args) != 1:
                self.fail(n, "an unused row is: unused VALUE")
            self.unused.append((self._number(args[0], n, 0), n))
        else:
            self.fail(n, f"unknown row '{what}'")

    def _listing(self, value, n):
        parts = value.split(",")
        if not (2 <= len(parts) <= 3) or parts[1] not in LIST_STYLES or (parts[1] == "hand" and len(parts) > 2):
            self.fail(n, "a listing field is list=POS," + "|".join(s for s in LIST_STYLES if s != "hand")
                      + "[,WIDTH] or list=POS,hand")
        pos = self._number(parts[0], n)
        width = self._number(parts[2], n) if len(parts) > 2 else LIST_WIDTH
        if pos < 1:
            self.fail(n, f"listing position {pos} lies below 1")
        return pos, parts[1], width

    def _limit(self, text, line, what):
        """The number of a range's bound or of a start value, written as C++ writes it."""
        if text in RANGE_NAMES:
            return RANGE_NAMES[text]
        m = re.fullmatch(r"(-?)(0[xX][0-9a-fA-F]+|\d+)[uUlL]*", text)
        if not m:
            self.fail(line, f"{what} '{text}' is not a number")
        return int(m.group(1) + m.group(2), 0)

    def _inrange(self, st):
        # A start value outside its range would be shown at start although no script could set it.
        lo, hi = (self._limit(b, st.line, f"setting {st.tag}: the range's bound") for b in st.range)
        start = self._limit(st.start, st.line, f"setting {st.tag} has a range: its start value")
        if not lo <= start <= hi:
            self.fail(st.line, f"setting {st.tag}: its start value {st.start} lies outside its range {st.range[0]}..{st.range[1]}")

    def _check(self):
        # A context cell is made for the plain forms only; the others say where C++ keeps them.
        cells = 0
        for st in self.settings:
            # Without a start value a new setting would read whatever its memory held.
            if st.start is None:
                self.fail(st.line, f"setting {st.tag} has no start value (start=VALUE, or start=hand where C++ keeps it)")
            if st.start == "hand":
                if not st.why:
                    self.fail(st.line, f"setting {st.tag} is kept by hand (start=hand): its row says where and why after \"#\"")
                if st.field or st.ctype:
                    self.fail(st.line, f"setting {st.tag} is kept by hand (start=hand): the table makes no member for it")
                continue
            if st.range:
                self._inrange(st)
            if st.field:
                st.ctype = st.ctype or FIELD_TYPES.get(st.form)
                if not st.ctype:
                    self.fail(st.line, f"setting {st.tag} of form {st.form} kept in {st.field} needs its type (type=)")
                continue
            if st.ctype:
                self.fail(st.line, f"setting {st.tag} gives a type but no member (field=)")
            if st.form not in CELLS:
                self.fail(st.line, f"setting {st.tag} of form {st.form} has no cell: its value is kept by hand (start=hand)")
            member = CELLS[st.form]
            st.cell = cells
            cells += 1
            st.get = st.get or f"cctx->settingcell({st.cell}).{member}"
            st.set = st.set or f"cctx->settingcell({st.cell}).{member}=" + ("(v!=0)" if st.form == "bool" else "v")

        def once(items, what):
            seen = {}
            for key, line in items:
                if key in seen:
                    self.fail(line, f"{what} {key} is given twice (first on line {seen[key]})")
                seen[key] = line

        once([(f'"{s}"', w.line) for w in self.words for s in [w.word] + w.also], "keyword")
        once([(st.tag, st.line) for st in self.settings], "setting")
        once([(st.field, st.line) for st in self.settings if st.field], "member")
        for k in self.kinds:
            st = getattr(k.word, "setting", None) if k.word else None
            if k.roles and not st:
                self.fail(k.line, f"kind {k.name} plays a part in a setting its word {k.word.word} lacks")
            if "get" in k.roles and not st.get:
                self.fail(k.line, f"kind {k.name} reads setting {st.tag}, which has no get=")
            if k.handler and st and ("get" in k.roles or ("set" in k.roles and st.write)):
                self.fail(k.line, f"kind {k.name} has the handler its setting {st.tag} makes")
            if not k.handler and not k.mark and not k.roles:
                self.fail(k.line, f"kind {k.name} has no handler: give it handler=GROUP:EXPR, or "
                          "handler=interp (the interpreter runs it), unbuilt (not built yet: "
                          "error 701) or never (no tree holds it at run time)")
            if k.mark and k.roles:
                self.fail(k.line, f"kind {k.name} plays a part in a setting: its handler is the setting's")
            if "set" in k.roles and k.rule and st.form not in SET_RULES:
                self.fail(k.line, f"kind {k.name} writes setting {st.tag} of form {st.form}: its rule is by hand")
        for st in self.settings:
            sets = [k for k in st.word.kinds if "set" in k.roles]
            if st.write and st.set is None:
                self.fail(st.line, f"setting {st.tag} is written from the table but has no set= (or write=hand)")
            if st.write and st.form not in ("int", "double", "bool", "size"):
                self.fail(st.line, f"setting {st.tag} of form {st.form} is written by hand (write=hand)")
            if st.write and len(sets) != 1:
                self.fail(st.line, f"setting {st.tag} written from the table needs one kind marked set")
            regular = FORMS[st.form][0] is not None
            if (st.display or st.write or st.env == "table") and not regular:
                self.fail(st.line, f"setting {st.tag} of form special is shown, written and kept by hand")
            if (st.display or st.env == "table") and not st.get:
                self.fail(st.line, f"setting {st.tag} shown or kept from the table has no get=")
            if st.env == "table" and (st.form == "string" or not st.set):
                self.fail(st.line, f"setting {st.tag} kept from the table needs set= and a form other than string")
            if st.list and st.form not in LIST_STYLES[st.list[1]]:
                self.fail(st.line, f"setting {st.tag} of form {st.form} cannot be listed as {st.list[1]}")
            if st.list and st.list[1] != "hand" and not st.get:
                self.fail(st.line, f"setting {st.tag} listed from the table has no get=")
        listed = [st for st in self.settings if st.list]
        once([(st.list[0], st.line) for st in listed], "listing position")
        # The positions run from 1 on: a gap is a row lost.
        at = {st.list[0]: st.line for st in listed}
        for pos in range(1, max(at, default=0) + 1):
            if pos not in at:
                self.fail(at[min(p for p in at if p > pos)], f"listing position {pos} is given to no setting")
        once([(t.name, t.line) for t in self.tokens], "token")
        once([(t.number, t.line) for t in self.tokens], "token number")
        once([(k.name, k.line) for k in self.kinds], "node kind")
        once([(hex(k.value), k.line) for k in self.kinds] + [(hex(v), l) for v, l in self.unused], "node value")
        for k in self.kinds:
            if k.value != LPARA and k.value < FIRST_KIND:
                self.fail(k.line, f"node value {hex(k.value)} lies below {hex(FIRST_KIND)}")
        # A value inside the range is a kind or said unused: a gap is a row lost.
        rows = {k.value: k.line for k in self.kinds if k.value >= FIRST_KIND}
        rows.update({v: l for v, l in self.unused})
        if rows:
            missing = sorted(set(range(FIRST_KIND, max(rows) + 1)) - set(rows))
            if missing:
                after = min(v for v in rows if v > missing[0])
                self.fail(rows[after], f"node value {hex(missing[0])} is neither a kind nor unused")


def grammar(table, source):
    rows = []
    for t in table.tokens:
        row = "%token "
        if t.vtype:
            row += t.vtype + " "
        row += f"{t.name} {t.number}"
        if t.text is not None:
            row += f' "{t.text}"'
        rows.append(row)
    # The rules that only name a word: a help subject, a setting shown, written
    # or read. Each goes last among its rule's alternatives, at its marker.
    helps, settings, reads = [], [], []
    for w in table.words:
        if w.help:
            helps.append(f'  | "{w.word}" {{ $$ = $1; }}')
        for k in w.kinds:
            if not k.rule:
                continue
            if "show" in k.roles:
                settings.append(f'  | "{w.word}" {{ $$ = gnode0(@$, et_{k.name}); }}')
            if "set" in k.roles:
                settings.append(f'  | "{w.word}" ' + SET_RULES[w.setting.form] % k.name)
            if "get" in k.roles:
                reads.append(f'  | "{w.word}" {{ $$ = gnode0(@$, et_{k.name}); }}')
    # A word no rule names scans as a keyword that every statement refuses.
    rules = source.split("\n%%", 1)[-1] + "\n".join(settings + reads)
    for w in table.words:
        named = f'"{w.word}"' in rules or re.search(rf"\b{w.name}\b", rules)
        if w.rule and not named:
            table.fail(w.line, f"the word {w.word} is named by no rule of the grammar (or rule=none: a help subject only)")
        if not w.rule and named:
            table.fail(w.line, f"the word {w.word} is named by a rule of the grammar but says rule=none")
    for name, lines in (("TOKENS", rows), ("HELP_WORDS", helps), ("SETTING_RULES", settings),
                        ("SETTING_READS", reads)):
        marker = re.compile(f"^@{name}@$", re.M)
        found = len(marker.findall(source))
        if found > 1 or (found == 0 and (lines or name == "TOKENS")):
            raise TableError(f"the grammar holds no single line @{name}@ where its rows go")
        # right after the rule's name the first row opens the rule: no "|"
        opening = re.compile(f":\\n@{name}@$", re.M)
        if lines and opening.search(source):
            source = opening.sub(lambda _: ":\n    " + "\n".join(lines)[4:], source)
        else:
            source = marker.sub(lambda _: "\n".join(lines), source)
    return source


def kinds_header(table, source):
    out = [f"// Made from {source} when the kernel is built: do not edit.",
           "// Node kinds of syntax trees. The values travel in the OpenMath form of trees and",
           "// are read back by number, so they never change.",
           "#pragma once", "#include <array>", "#include <cstdint>", "", "enum etreeabs : int32_t {"]
    for k in sorted(table.kinds, key=lambda k: k.value):
        out.append(f"  et_{k.name} = {k.value:#010x},")
    proper = [k.value for k in table.kinds if k.value >= FIRST_KIND]
    out += ["};", "",
            "// First and last value of the node kinds proper (et_lpara_int aside).",
            f"constexpr int32_t et_first_kind = {FIRST_KIND:#010x};",
            f"constexpr int32_t et_last_kind = {max(proper):#010x};",
            "// Values between them that name no kind.",
            f"constexpr std::array<int32_t, {len(table.unused)}> et_unused_kinds{{"
            + ", ".join(f"{v:#010x}" for v, _ in sorted(table.unused)) + "};",
            "// Whether a number read from outside is one of the node kinds above.",
            "bool treeabs_iskind(int32_t kind);", ""]
    return "\n".join(out)


def kind_names(table, source):
    """The names of the kinds proper without et_, one a value, "?" for a value unused."""
    names = {k.value: k.name for k in table.kinds if k.value >= FIRST_KIND}
    out = [f"// Made from {source} when the kernel is built: do not edit."]
    out += [f'"{names.get(v, "?")}",' for v in range(FIRST_KIND, max(names) + 1)]
    return "\n".join(out) + "\n"


def cxx_rows(table, source):
    """The table's rows for C++, as macro calls each includer defines for itself."""
    def kind(k):
        return "et_" + k.name

    def word(st):
        return f'"{st.word.word}"'

    macros = {"ZLK_SETTING_SHOW": 2, "ZLK_SETTING_SET": 2, "ZLK_KIND_REFUSED": 1,
              "ZLK_KIND_CONTEXTSAFE": 1, "ZLK_KIND_HANDLER": 1, "ZLK_KIND_UNBUILT": 1, "ZLK_KIND_NEVER": 1, "ZLK_SETTING_DISPLAY": 4, "ZLK_SETTING_GET": 3, "ZLK_SETTING_WRITE_INT": 4,
              "ZLK_SETTING_WRITE_DOUBLE": 2, "ZLK_SETTING_WRITE_BOOL": 2, "ZLK_SETTING_WRITE_STRING": 2,
              "ZLK_SETTING_WRITE_SIZE": 5, "ZLK_SETTING_ENV": 4}

    def row(macro, *args):
        assert macros[macro] == len(args), macro
        body.append(f"{macro}({', '.join(args)})")

    body = []
    for k in sorted(table.kinds, key=lambda k: k.value):
        st = getattr(k.word, "setting", None) if k.word else None
        for role in ("show", "set"):
            if role in k.roles:
                row("ZLK_SETTING_" + role.upper(), kind(k), "setting_" + st.tag)
        if k.omp:
            row("ZLK_KIND_" + k.omp.upper(), kind(k))
        if k.handler:
            row("ZLK_KIND_HANDLER", kind(k))
        if k.mark in ("unbuilt", "never"):
            row("ZLK_KIND_" + k.mark.upper(), kind(k))
    for st in table.settings:
        suffix, ctype = FORMS[st.form]
        rowname = f"ZLK_RANGE_{st.tag}" if st.range else "-1"
        if st.display:
            row("ZLK_SETTING_DISPLAY", "setting_" + st.tag, suffix, word(st), st.get)
        for k in st.word.kinds:
            if "get" in k.roles:
                row("ZLK_SETTING_GET", kind(k), suffix, st.get)
            if "set" in k.roles and st.write:
                if st.form == "size":
                    row("ZLK_SETTING_WRITE_SIZE", kind(k), rowname, word(st), st.get, st.set)
                elif st.form == "int":
                    row("ZLK_SETTING_WRITE_INT", kind(k), rowname, word(st), st.set)
                else:
                    row("ZLK_SETTING_WRITE_" + st.form.upper(), kind(k), st.set)
        if st.env == "table":
            row("ZLK_SETTING_ENV", st.tag, ctype, st.get, st.set)
    return macro_rows(source, "Rows of the table of words", macros, body)


def macro_rows(source, what, macros, body):
    """The rows as macro calls between the defaults of the macros and their #undef."""
    head = [f"// Made from {source} when the kernel is built: do not edit.",
            f"// {what}, as macro calls. An includer defines the macros it uses,",
            "// the others expand to nothing."]
    for m, n in sorted(macros.items()):
        params = ", ".join(f"a{i}" for i in range(n))
        head += [f"#ifndef {m}", f"#define {m}({params})", "#endif"]
    tail = [f"#undef {m}" for m in sorted(macros)]
    return "\n".join(head + body + tail) + "\n"


def setting_list(table, source):
    """The settings in the order of their names: the numbers a slot tagged kr_setting holds."""
    ordered = sorted(table.settings, key=lambda st: st.tag)
    body = [f"ZLK_SETTING_TAG({st.tag})" for st in ordered]
    # the word each setting is written with, which may differ from its tag
    body += [f'ZLK_SETTING_WORD({st.tag}, "{st.word.word}")' for st in ordered]
    return macro_rows(source, "The settings of the table of words", {"ZLK_SETTING_TAG": 1, "ZLK_SETTING_WORD": 2},
                      body)


def ranges(table, source):
    """The limits of the integer settings, then of the size settings, given a range."""
    body = [f"ZLK_SETTING_RANGE({st.tag}, {st.range[0]}, {st.range[1]})"
            for st in table.settings if st.range and st.form != "size"]
    body += [f"ZLK_SETTING_RANGE_SIZE({st.tag}, {st.range[0]}, {st.range[1]})"
             for st in table.settings if st.range and st.form == "size"]
    return macro_rows(source, "The limits of the settings given a range",
                      {"ZLK_SETTING_RANGE": 3, "ZLK_SETTING_RANGE_SIZE": 3}, body)


def sizes(table, source):
    """The bounds of the arguments that size a word's work, for each node kind of
    the word that a handler runs: kind, word, place (from 0; -1: every number),
    bound. A size bounded by memory alone, or by its handler's own check, has no
    row: the handler refuses it."""
    body = [f'ZLK_WORD_SIZE(et_{k.name}, "{w.word}", {place}, {bound})'
            for w in table.words for place, bound in w.sizes if bound is not None
            for k in w.kinds if k.handler]
    return macro_rows(source, "The bounds of the sized arguments of the words", {"ZLK_WORD_SIZE": 4}, body)


def cells(table, source):
    """The context cells of the settings given a start value: number, member, value;
    then the start values of the settings kept in a member of their own."""
    body = [f"ZLK_SETTING_CELL({st.cell}, {CELLS[st.form]}, {st.start})"
            for st in sorted((st for st in table.settings if st.cell is not None), key=lambda st: st.cell)]
    body += [f"ZLK_SETTING_START({st.field}, {st.start})" for st in table.settings if st.field]
    return macro_rows(source, "The start values of the settings: their cells, their members",
                      {"ZLK_SETTING_CELL": 3, "ZLK_SETTING_START": 2}, body)


def fields(table, source):
    """The members of the context that hold a setting: C type and name, in the table's order."""
    body = [f"ZLK_SETTING_FIELD({st.ctype}, {st.field})" for st in table.settings if st.field]
    return macro_rows(source, "The members of the context that hold a setting", {"ZLK_SETTING_FIELD": 2}, body)


def listing(table, source):
    """The settings listing's rows in their order: ZLK_LIST_INT, _ONOFF, _TEXT with
    the padded name and the value, ZLK_LIST_HAND with the tag of a row in C++."""
    macros = ["ZLK_LIST_HAND", "ZLK_LIST_INT", "ZLK_LIST_ONOFF", "ZLK_LIST_TEXT"]
    out = [f"// Made from {source} when the kernel is built: do not edit.",
           "// The rows of the settings listing in their order, as macro calls: its includer",
           "// defines every one of " + ", ".join(macros) + "."]
    for st in sorted((st for st in table.settings if st.list), key=lambda st: st.list[0]):
        _, style, width = st.list
        if style == "hand":
            out.append(f"ZLK_LIST_HAND({st.tag})")
        else:
            out.append(f'ZLK_LIST_{style.upper()}("{st.word.word:<{width}}", {st.get})')
    out += [f"#undef {m}" for m in macros]
    return "\n".join(out) + "\n"


def handlers(table, source, groups):
    """Each group's rows {kind, handler}, in the table's order, by group."""
    rows = {g: [] for g in groups}
    for k in table.kinds:
        if not k.handler:
            continue
        group, expr = k.handler
        if group not in rows:
            table.fail(k.line, f"kind {k.name} names the unknown handler group {group}")
        # by value, so that a group's file needs no other group's kinds and a
        # word added rebuilds only its own group
        rows[group].append(f"{{etreeabs({k.value:#x}) /* {k.name} */, {expr}}},")
    for g, lines in rows.items():
        if not lines:
            raise TableError(f"{table.path}: the handler group {g} binds no kind")
    head = [f"// Made from {source} when the kernel is built: do not edit."]
    return {g: "\n".join(head + lines) + "\n" for g, lines in rows.items()}


def keywords(table, source):
    rows = sorted((s.encode(), w.name) for w in table.words for s in [w.word] + w.also)
    out = [f"// Made from {source} when the kernel is built: do not edit."]
    out += [f'{{"{s.decode()}", TK_{name}}},' for s, name in rows]
    return "\n".join(out) + "\n"


def free_numbers(table):
    """The number a new word takes and the value of a new node kind: one past
    the highest in use, so that no number ever given is given again."""
    token = max(t.number for t in table.tokens) + 1
    value = max([k.value for k in table.kinds] + [v for v, _ in table.unused]) + 1
    return token, value


def keeps(table, path):
    """The name=number pairs of path that the table no longer has."""
    have = {t.name: t.number for t in table.tokens}
    have.update({"et_" + k.name: k.value for k in table.kinds})
    lost = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, number = line.partition("=")
            if have.get(name) != int(number, 0):
                lost.append(f"{name} was {number}, is {have.get(name, 'gone')}")
    return lost


HELP_LANGS = ("en", "fr")


class Help:
    """The help of one word: a summary, call forms, arguments, what it gives and
    an example, each text in English and French."""

    def __init__(self, word, summary, line):
        self.word, self.summary, self.line = word, summary, line
        self.calls, self.args, self.gives, self.example = [], [], None, []


def read_help(path, table):
    """The help of every word of the table, by word, from path."""
    def fail(n, what):
        raise TableError(f"{path}:{n}: {what}")

    helps, cur = {}, None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if cells[0]:
                if len(cells) != 3 or not all(c.strip() for c in cells):
                    fail(n, f"the word {cells[0]} needs one line of help in each language")
                if cells[0] in helps:
                    fail(n, f"{cells[0]} has a second help")
                cur = helps[cells[0]] = Help(cells[0], tuple(cells[1:]), n)
                continue
            if cur is None:
                fail(n, "a line of help before any word")
            what, rest = cells[1], cells[2:]
            if what == "call" and len(rest) == 1 and rest[0].strip():
                cur.calls.append(rest[0])
            elif what == "arg" and len(rest) == 3 and all(c.strip() for c in rest):
                if not any(re.search(r"(?<![\w])" + re.escape(rest[0]) + r"(?![\w])", c) for c in cur.calls):
                    fail(n, f"the argument {rest[0]} of {cur.word} is in none of its call forms")
                cur.args.append(tuple(rest))
            elif what == "gives" and len(rest) == 2 and all(c.strip() for c in rest) and cur.gives is None:
                cur.gives = tuple(rest)
            elif what == "example" and len(rest) == 1 and rest[0].strip():
                cur.example.append(rest[0])
            else:
                fail(n, f"'{what}' is not a line of help of {cur.word} (call, arg, gives once, example)")
    words = {s for w in table.words for s in [w.word] + w.also}
    for h in helps.values():
        if h.word not in words:
            fail(h.line, f"{h.word} is not a word of the language")
        if not h.calls:
            fail(h.line, f"the word {h.word} has no call form")
        if h.gives is None:
            fail(h.line, f"the word {h.word} does not say what it gives")
        if not h.example:
            fail(h.line, f"the word {h.word} has no example")
    for w in sorted(words - set(helps)):
        raise TableError(f"{path}: the word {w} has no help")
    return helps


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def help_rows(table, helps, source):
    """ZLK_HELP_TEXT(word, spelling of, summary en, fr, calls, args en, fr, gives en, fr,
    example) in the order of the words' bytes: spelling of is the word that an
    also= spelling stands for, else empty; the lines of calls and of the example
    end with a line feed, an argument is its name, a tab and its text."""
    spells = {a: w.word for w in table.words for a in w.also}
    out = [f"// Made from {source} when the kernel is built: do not edit."]
    for word in sorted(helps, key=lambda w: w.encode()):
        h = helps[word]
        args = ["".join(f"{a[0]}\t{a[1 + k]}\n" for a in h.args) for k in range(len(HELP_LANGS))]
        cells = [word, spells.get(word, ""), *h.summary, "".join(c + "\n" for c in h.calls), *args, *h.gives,
                 "".join(e + "\n" for e in h.example)]
        out.append("ZLK_HELP_TEXT(" + ", ".join(c_string(c) for c in cells) + ")")
    return "\n".join(out) + "\n"


def main(argv):
    if not argv:
        sys.exit(__doc__)
    path, args = argv[0], argv[1:]
    source = path.rsplit("/", 1)[-1]
    try:
        table = Table(path)
        while args:
            opt = args.pop(0)
            if opt == "--grammar":
                src, out = args.pop(0), args.pop(0)
                with open(src, encoding="utf-8") as f:
                    write_if_changed(out, grammar(table, f.read()))
            elif opt == "--kinds":
                write_if_changed(args.pop(0), kinds_header(table, source))
            elif opt == "--rows":
                write_if_changed(args.pop(0), cxx_rows(table, source))
            elif opt == "--settings":
                write_if_changed(args.pop(0), setting_list(table, source))
            elif opt == "--ranges":
                write_if_changed(args.pop(0), ranges(table, source))
            elif opt == "--sizes":
                write_if_changed(args.pop(0), sizes(table, source))
            elif opt == "--cells":
                write_if_changed(args.pop(0), cells(table, source))
            elif opt == "--fields":
                write_if_changed(args.pop(0), fields(table, source))
            elif opt == "--names":
                write_if_changed(args.pop(0), kind_names(table, source))
            elif opt == "--handlers":
                folder, groups = args.pop(0), args.pop(0).split(",")
                if len(set(groups)) != len(groups) or not all(NAME.match(g) for g in groups):
                    raise TableError(f"handler groups '{','.join(groups)}' are not names given once")
                for g, text in handlers(table, source, groups).items():
                    write_if_changed(f"{folder}/words_handlers_{g}.inc", text)
            elif opt == "--keywords":
                write_if_changed(args.pop(0), keywords(table, source))
            elif opt == "--listing":
                write_if_changed(args.pop(0), listing(table, source))
            elif opt == "--help":
                src, out = args.pop(0), args.pop(0)
                write_if_changed(out, help_rows(table, read_help(src, table), src.rsplit("/", 1)[-1]))
            elif opt == "--free":
                token, value = free_numbers(table)
                print(f"next word: {token}\nnext node kind: {value:#x}")
            elif opt == "--keeps":
                lost = keeps(table, args.pop(0))
                if lost:
                    raise TableError(f"{path}: numbers changed: " + "; ".join(lost))
            else:
                raise TableError(f"unknown option {opt}")
    except (TableError, OSError, IndexError) as e:
        print(e if str(e) else "missing argument", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
