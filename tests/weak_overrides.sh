#!/bin/sh
# A weak stand-in is for a routine whose owner is not built yet: once a strong
# definition of the same name exists in the kernel, the stand-in is dead code
# that hides which one runs. Lists every such name and fails when there is one.
# Arguments: the object files of the kernel library.
set -eu
[ $# -gt 0 ] || { echo "no object files given"; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One nm for all the objects (it starts and demangles once, not once a file);
# the lines naming each file have one field and are left out.
nm -C --defined-only "$@" | awk '$2 == "W" || $2 == "T" { t = $2; sub(/^[^ ]* [^ ]* /, ""); print t "\t" $0 }' > "$tmp/all"
# Templates, inline functions and the standard library are weak by nature.
grep '^W' "$tmp/all" | cut -f2- | grep -v -e 'std::' -e '<' -e '^vtable' -e '^typeinfo' | sort -u > "$tmp/weak"
grep '^T' "$tmp/all" | cut -f2- | sort -u > "$tmp/strong"
[ -s "$tmp/strong" ] || { echo "no strong definitions found: wrong files?"; exit 2; }
comm -12 "$tmp/weak" "$tmp/strong" > "$tmp/both"
if [ -s "$tmp/both" ]; then
  echo "weak definitions overridden by strong ones:"
  cat "$tmp/both"
  exit 1
fi
