#!/usr/bin/env bash
# The default _cpu is the number of processors the process may run on: zelk
# pinned to two of them says 2, to one says 1, whatever the machine holds; an
# explicit _cpu is kept. Exit 77 (skipped) without taskset or with fewer than
# two processors to pin to.
set -u
zelk=$(realpath "$1")
command -v taskset > /dev/null || { echo "taskset is not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# the processors this test may use, as taskset lists them (0-3,8,10-11)
allowed=()
IFS=',' read -ra parts <<< "$(taskset -pc $$ | sed 's/.*: //')"
for p in "${parts[@]}"; do
  if [[ $p == *-* ]]; then for ((k = ${p%-*}; k <= ${p#*-}; k++)); do allowed+=("$k"); done
  else allowed+=("$p"); fi
done
(( ${#allowed[@]} >= 2 )) || { echo "fewer than two processors to pin to"; exit 77; }
fails=0
bad() { echo "FAIL: $*"; fails=$((fails + 1)); }
# $1: the processors; the rest: the statements; what zelk prints
runpinned() {
  local cpus="$1"; shift
  printf '%s\n' "$@" | env -i LANG=en HOME="$home" PATH="$PATH" ZELKDIR="$(dirname "$zelk")" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" taskset -c "$cpus" "$zelk" 2>&1
}
two="${allowed[0]},${allowed[1]}"
out=$(runpinned "$two" '_cpu;')
grep -Eq '_cpu += +2$' <<< "$out" || bad "pinned to $two, _cpu is not 2: $out"
out=$(runpinned "${allowed[0]}" '_cpu;')
grep -Eq '_cpu += +1$' <<< "$out" || bad "pinned to ${allowed[0]}, _cpu is not 1: $out"
# an explicit _cpu is kept, also above the processors allowed (up to those
# online): scripts written for more workers still run where fewer are allowed
out=$(runpinned "$two" '_cpu = 1$' '_cpu;' '_cpu = 2$' '_cpu;')
[[ $(grep -Ec '_cpu += +[12]$' <<< "$out") == 2 ]] || bad "an explicit _cpu was not kept: $out"
if [ "$(getconf _NPROCESSORS_ONLN)" -ge 3 ]; then
  out=$(runpinned "$two" '_cpu = 3$' '_cpu;')
  grep -Eq '_cpu += +3$' <<< "$out" || bad "pinned to two, _cpu = 3 was not kept: $out"
fi
exit $((fails > 0))
