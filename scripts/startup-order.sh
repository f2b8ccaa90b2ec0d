#!/bin/sh
# Writes kernel/startup/startup_order.ld: the kernel's functions that a started
# console runs (start-up and quit of an empty script, as callgrind records them
# in a release build), listed so that the linker places them side by side.
# Scattered over the library's text they make the loader map most of it at
# every start; together they take a few hundred kilobytes. A function missing
# from the list (renamed, new) only costs memory, never a wrong result: run
# this again after start-up changes much. tests/startup/startup_order_test.cpp
# fails when the list names a function the kernel no longer has or leaves out
# a layer's start-up function.
#
# Usage: sh scripts/startup-order.sh [release build folder]   (default build-rel)
set -e
build=${1:-build-rel}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/kernel/startup/startup_order.ld
command -v valgrind >/dev/null || { echo "valgrind not found"; exit 1; }
[ -x "$build/zelk" ] || { echo "no zelk binary in $build"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo 'quit;' >"$dir/empty.t"
(cd "$dir" && valgrind --tool=callgrind --demangle=no --callgrind-out-file="$dir/cg.out" \
  "$(cd "$OLDPWD" && cd "$build" && pwd)/zelk" empty.t >/dev/null 2>&1)
# Names only (not the loader's stubs, nor callgrind's marks of recursion); the
# static constructors have a section of their own already. Functions already
# in the ordered section are named without their object ("[???]"): they are
# the kernel's too, and stay in the list. The console holds the kernel: of its
# functions, those the kernel library defines.
nm --defined-only "$build/lib/libzelkcore.so" | awk '{print $3}' | sort -u >"$dir/kernel"
callgrind_annotate --threshold=100 "$dir/cg.out" |
  sed -n 's/^ *[0-9,]* ([^)]*) *???:\([^ ]*\) \[\(.*\/zelk\|.*libzelkcore\.so\|???\)\]$/\1/p' |
  sed "s/'[0-9]*\$//" | grep -v -e '^0x' -e '^_GLOBAL__sub_I_' | sort -u | comm -12 - "$dir/kernel" >"$dir/found"
# A complete-object constructor or destructor (C1, D1) is an alias of the
# base-object one and lives in its section (C2, D2).
sed -e 'p' -e 's/C1E/C2E/' -e 's/D1E/D2E/' "$dir/found" | sort -u >"$dir/names"
[ -s "$dir/names" ] || { echo "no kernel function recorded"; exit 1; }
{
  echo "/* Written by scripts/startup-order.sh: the kernel functions a started console"
  echo "   runs, side by side at the head of the kernel's text. */"
  echo "SECTIONS"
  echo "{"
  echo "  .text.zelk_startup :"
  echo "  {"
  sed 's/.*/    *(.text.&)/' "$dir/names"
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
} >"$out"
echo "$(wc -l <"$dir/names") functions in $out"
