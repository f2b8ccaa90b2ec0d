#!/usr/bin/env python3
"""Writes the batches the unit tests are compiled in.

test_batches.py OUTDIR SIZE SOURCE...

The sources are grouped by folder, SIZE at most to a batch. A batch is one
translation unit: first every header its sources include (each is included
once, so later includes of it are empty), then each source inside a namespace
of its own, so that the file-local helpers of two sources with the same name
stay apart. Batch files are rewritten only when their text changes, so that a
new configuration compiles nothing again. Prints the batch files, separated
by semicolons (a CMake list).
"""
import os
import re
import sys

from genfile import write_if_changed

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def headers(source, outdir):
    """The headers a source includes, as include lines valid in OUTDIR."""
    lines = []
    for line in open(source, encoding="utf-8"):
        m = INCLUDE.match(line)
        if not m:
            continue
        opening, name = m.groups()
        # an included table (.inc) expands where it stands, not in the prelude
        if not name.endswith((".h", ".hpp")) and opening == '"':
            continue
        if opening == '"':
            beside = os.path.join(os.path.dirname(source), name)
            if os.path.exists(beside):
                name = os.path.relpath(beside, outdir)
            lines.append('#include "%s"' % name)
        else:
            lines.append("#include <%s>" % name)
    return lines


def batch_text(sources, outdir):
    prelude, seen = [], set()
    for s in sources:
        for line in headers(s, outdir):
            if line not in seen:
                seen.add(line)
                prelude.append(line)
    text = ["// Made by cmake/test_batches.py: the unit tests of one folder, compiled together."]
    text += prelude
    for k, s in enumerate(sources):
        text.append("namespace zelk_batch_%d {" % k)
        text.append('#include "%s"' % os.path.relpath(s, outdir))
        text.append("}  // namespace zelk_batch_%d" % k)
    return "\n".join(text) + "\n"


def main():
    outdir, size, sources = sys.argv[1], int(sys.argv[2]), sorted(sys.argv[3:])
    os.makedirs(outdir, exist_ok=True)
    folders = {}
    for s in sources:
        folders.setdefault(os.path.dirname(s), []).append(s)
    common = os.path.commonpath(list(folders)) if folders else ""
    made = []
    for folder in sorted(folders):
        files = folders[folder]
        tag = os.path.relpath(folder, common).replace(os.sep, "_").replace(".", "top")
        count = (len(files) + size - 1) // size
        for b in range(count):
            part = files[b * len(files) // count:(b + 1) * len(files) // count]
            path = os.path.join(outdir, "batch_%s_%d.cpp" % (tag, b + 1))
            text = batch_text(part, outdir)
            write_if_changed(path, text)
            made.append(path)
    # batches of an earlier configuration that no longer exist would be
    # harmless, but stale files mislead whoever reads the folder
    for name in os.listdir(outdir):
        path = os.path.join(outdir, name)
        if name.startswith("batch_") and path not in made:
            os.remove(path)
    sys.stdout.write(";".join(made))


if __name__ == "__main__":
    main()
