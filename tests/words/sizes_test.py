#!/usr/bin/env python3
"""Every bound the table of words gives a sized argument holds in the kernel.

  sizes_test.py ZELK WORDS.TXT STATEMENTS

Each argument with a bound (sizes=PLACE:BOUND) has a statement in STATEMENTS
(with the modes it runs in, when not every one); it is run at its bound in each numeric mode, where it is computed, and just
past its bound, where error 1609 names the word,
the argument and the bound (or, for a bound its handler checks, PLACE:BOUND:own,
the handler refuses it). A bound that lets a statement run for minutes
shows as this test's time-out.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

MODES = ("NUMDBL", "NUMRAT", "NUMRATMP", "NUMFPMP")

zelk, words_path, statements_path = sys.argv[1:4]

bounds = {}  # (word, place) -> bound
with open(words_path, encoding="utf-8") as f:
    for line in f:
        fields = line.split()
        if len(fields) < 3 or fields[0] != "word":
            continue
        for field in fields[3:]:
            if field.startswith("sizes="):
                for mark in field[6:].split(","):
                    place, bound, own = (mark.split(":") + [""])[:3]
                    if bound != "memory":
                        bounds[(fields[1], -1 if place == "all" else int(place))] = (int(bound), own == "own")

statements = {}
with open(statements_path, encoding="utf-8") as f:
    for n, line in enumerate(f, 1):
        if not line.strip() or line.startswith("#"):
            continue
        word, place, text = line.rstrip("\n").split(" ", 2)
        modes = MODES
        if text.startswith("modes="):
            given, text = text.split(" ", 1)
            modes = tuple(given[6:].split(","))
        statements[(word, int(place))] = (text, n, modes)

faults = []
for key in sorted(set(bounds) - set(statements)):
    faults.append(f"{key[0]} argument {key[1]} has a bound and no statement in {statements_path}")
for key in sorted(set(statements) - set(bounds)):
    faults.append(f"{statements_path}:{statements[key][1]}: {key[0]} argument {key[1]} has no bound in the table")


def run(text):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", HOME=home)
        p = subprocess.run([zelk], input=text + "\n", capture_output=True, text=True, env=env, cwd=home)
        return p.stdout + p.stderr


def check(key):
    word, place = key
    text, _, modes = statements[key]
    bound, own = bounds[key]
    found = []
    # the handler's own message, or the kernel's: error 1609
    expect = "ZELK[" if own else f"{word}: argument {place + 1}, {bound + 1}, is past its bound {bound}"
    # the size written out, and held by a name
    for past in (text.replace("@", str(bound + 1)), f"size_ = {bound + 1}$ " + text.replace("@", "size_")):
        said = run(past)
        if expect not in said:
            found.append(f"{past} past its bound {bound} is not refused so: {said[-600:]!r}")
    for mode in modes:
        at = run(f"_modenum = {mode}$ {text.replace('@', str(bound))} msg \"done\";")
        if not re.search(r"(^|\n|> )done\n", at):
            found.append(f"{text} at its bound {bound} in {mode} is not computed: {at[-600:]!r}")
        if "AddressSanitizer" in at or "runtime error" in at:
            found.append(f"{text} at its bound {bound} in {mode} is faulty: {at[-2000:]!r}")
    return found


with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    for found in pool.map(check, sorted(set(bounds) & set(statements))):
        faults += found

for fault in faults:
    print(fault)
print(f"{len(set(bounds) & set(statements))} bounds run at and past their bound, {len(faults)} faults")
sys.exit(1 if faults else 0)
