#!/bin/sh
# The keyword table made from a grammar: every keyword token and each spelling
# its line adds, sorted byte-wise, and nothing else; a word given twice stops
# the build.
# Arguments: the cmake program, the generator script, the fixture folder.
set -u
cmake=$1 script=$2 dir=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" -DGRAMMAR="$dir/grammar.y" -DOUTPUT="$tmp/table.inc" -P "$script" || exit 1
diff "$dir/expected.inc" "$tmp/table.inc" || exit 1
if "$cmake" -DGRAMMAR="$dir/twice.y" -DOUTPUT="$tmp/twice.inc" -P "$script" > "$tmp/err" 2>&1; then
  echo "a word given twice was accepted"
  exit 1
fi
# cmake folds long messages over several lines
tr -s ' \n' '  ' < "$tmp/err" | grep -q 'keyword "MACRO" is given twice' || { cat "$tmp/err"; exit 1; }
