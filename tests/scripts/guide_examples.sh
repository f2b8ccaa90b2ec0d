#!/usr/bin/env bash
# The guide shows the example scripts as they are: each fenced block of the
# guide names its file ("```zelk examples/kepler.t", "```output examples/kepler.out")
# and holds that file's text (an output block: what the script prints after the
# banner). Every script of the examples folder is shown once, with its output
# right after it, so that an example and its text cannot drift apart; running
# the scripts against their outputs is the examples' own tests. A file an
# example runs besides itself (a GAP script, a shell helper) is shown too, in a
# block of its language ("```gap examples/gap_server.g"), before its script.
# Usage: guide_examples.sh GUIDE EXAMPLES_DIR
set -u
guide="$1"; dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each fenced block into its own file: block.N holds the text, block.N.info
# the words after the fence.
awk -v dir="$work" '
  /^```/ {
    if (!inside) { n++; file = sprintf("%s/block.%03d", dir, n); printf "%s\n", substr($0, 4) > (file ".info");
                   close(file ".info"); printf "" > file; inside = 1 }
    else { close(file); inside = 0 }
    next
  }
  inside { print >> file }
  END { if (inside) { print "guide: unclosed fenced block" > "/dev/stderr"; exit 1 } }
' "$guide" || exit 1

# An output file without its banner (up to the blank line after the help hint).
clean() {
  awk 'done { print; next } /help;/ { hint = 1; next } hint && /^$/ { done = 1 }' "$1"
}

rc=0; pending=""
declare -A shown
for info in "$work"/block.*.info; do
  block="${info%.info}"
  read -r kind name rest < "$info"
  if [[ -n "$rest" || -z "$name" || ! "$kind" =~ ^[a-z]+$ ]]; then
    echo "guide: a fenced block is not \"zelk examples/NAME.t\", \"output examples/NAME.out\" nor \"LANGUAGE examples/FILE\": '$(cat "$info")'"
    rc=1; continue
  fi
  file="$dir/${name#examples/}"
  if [[ "$name" != examples/* || ! -f "$file" ]]; then
    echo "guide: the block of $name names no file of the examples"; rc=1; continue
  fi
  if [[ -n "${shown[$name]:-}" ]]; then echo "guide: $name is shown twice"; rc=1; fi
  shown[$name]=1
  if [[ "$kind" != zelk && "$kind" != output ]]; then
    [[ "$name" != *.t && "$name" != *.out ]] || { echo "guide: a $kind block names $name"; rc=1; continue; }
    [[ -n "$pending" ]] && { echo "guide: $pending has no output block after it"; rc=1; pending=""; }
    diff -u --label "$name" --label "guide" "$file" "$block" || { echo "guide: the block differs from $name"; rc=1; }
  elif [[ "$kind" == zelk ]]; then
    [[ "$name" == *.t ]] || { echo "guide: a zelk block names $name, not a script"; rc=1; continue; }
    [[ -n "$pending" ]] && { echo "guide: $pending has no output block after it"; rc=1; }
    diff -u --label "$name" --label "guide" "$file" "$block" || { echo "guide: the block differs from $name"; rc=1; }
    pending="$name"
  else
    [[ "$name" == *.out ]] || { echo "guide: an output block names $name, not an output"; rc=1; continue; }
    [[ "$pending" == "${name%.out}.t" ]] || { echo "guide: $name does not follow its script"; rc=1; }
    clean "$file" > "$work/want"
    diff -u --label "$name" --label "guide" "$work/want" "$block" || { echo "guide: the block differs from $name"; rc=1; }
    pending=""
  fi
done
[[ -n "$pending" ]] && { echo "guide: $pending has no output block after it"; rc=1; }
for t in "$dir"/*.t; do
  name="examples/$(basename "$t")"
  [[ -n "${shown[$name]:-}" ]] || { echo "guide: $name is not shown"; rc=1; }
  [[ -f "${t%.t}.out" ]] || { echo "guide: $name has no expected output"; rc=1; }
done
# the files an example runs besides its script: all but the runner's
# companions of a script and the programs that embed the kernel
for f in "$dir"/*; do
  case "$f" in
    *.t | *.out | *.env | *.needs | *.setup | *.status | *.args | *.memlimit | *.unprivileged | *.cpp | */CMakeLists.txt) ;;
    *) name="examples/$(basename "$f")"
       [[ -n "${shown[$name]:-}" ]] || { echo "guide: $name is not shown"; rc=1; } ;;
  esac
done
exit $rc
