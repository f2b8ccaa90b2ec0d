#!/usr/bin/env bash
# A soft limit of processor time (ulimit -S -t) ends zelk with its farewell
# line and status 1, whatever it runs and however its statements reach it: a
# script file, a pipe, a loop of the interpreter or series products on four
# workers.
set -u
zelk="$(realpath "$1")"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
export LANG=fr HOME="$work" ZELKDIR="$(dirname "$zelk")"
printf 'x = 0$\nwhile (1 == 1) do { x = x + 1$ };\n' > loop.t
# at most four workers: _cpu takes no more than the processors online
online=$(getconf _NPROCESSORS_ONLN)
printf '_cpu = %d$\n_modenum = NUMRATMP$\nwhile (1 == 1) do { s = (1 + x + y + z + t)^12$ s = s*s$ };\n' $((online < 4 ? online : 4)) > products.t
failures=0; passed=0
for script in loop.t products.t; do
  for road in file pipe; do
    if [[ $road == file ]]; then
      (ulimit -S -t 2; exec "$zelk" "$script") > out 2>&1 < /dev/null; got=$?
    else
      (ulimit -S -t 2; cat "$script" | "$zelk") > out 2>&1; got=$?
    fi
    if [[ $got == 1 ]] && grep -q "Si vous avez apprecie, vous y reviendrez" out; then
      passed=$((passed + 1))
    else
      failures=$((failures + 1))
      echo "$script from a $road: status $got"; tail -5 out
    fi
  done
done
echo "$passed passed, $failures failed"
(( failures == 0 ))
