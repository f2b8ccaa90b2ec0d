#!/usr/bin/env bash
# Runs the statement that each item of the README's "Not built yet" list gives
# and checks that it still answers error 701 or 473 ("... not available in this
# version"), so that an item that starts working fails this test until its line
# goes from the README; and that every word the table of words (its third
# argument) says is not built yet has a statement in the list. With no such
# word the list may be gone, as when everything is built.
set -u
zelk=$(realpath "$1"); readme="$2"; words="$3"
work=$(mktemp -d); home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT
# The list: the sub-items of the bullet "- Not built yet." up to the next bullet.
awk '/^## /{on = ($0 == "## What the system does not do"); next}
     on && /^- Not built yet\./ {inlist = 1; next}
     on && inlist && /^- / {inlist = 0}
     on && inlist' "$readme" > "$work/list"
# Every backticked text of an item that ends a statement is one to run.
grep -o '`[^`]*[;$]`' "$work/list" | sed 's/^`//; s/`$//' > "$work/statements"
n=$(wc -l < "$work/statements")
# The words with a node kind marked handler=unbuilt.
awk '$1 == "word" {w = $2} /^ +kind / && / handler=unbuilt( |$)/ {print w}' "$words" | sort -u > "$work/unbuilt"
if [[ -s "$work/list" && "$n" -eq 0 ]]; then
  echo "README: the Not built yet list gives no statement"; exit 1
fi
rc=0
while IFS= read -r word; do
  if ! grep -qE "(^|[^A-Za-z0-9_])${word}[[:space:]]*[(;]" "$work/statements"; then
    echo "README: the word '$word' is not built yet (handler=unbuilt) but no statement of the list runs it"
    rc=1
  fi
done < "$work/unbuilt"
while IFS= read -r stmt; do
  out=$(cd "$work" && printf '%s\n' "$stmt" | env -i LANG=en HOME="$home" PATH="$PATH" \
        ZELKDIR="$(dirname "$zelk")" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$zelk" 2>&1)
  if ! grep -q "not available in this version" <<< "$out"; then
    echo "README: '$stmt' no longer answers 701 or 473; drop its line from the list:"
    printf '%s\n' "$out" | tail -n 5
    rc=1
  fi
done < "$work/statements"
exit $rc
