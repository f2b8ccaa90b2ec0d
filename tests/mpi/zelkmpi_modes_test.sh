#!/bin/bash
# A distributed loop computes on every rank as on rank 0: under each numeric
# mode and precision (NUMFPMP at 64 and 100 digits, NUMRATMP, NUMDBL) every
# iteration's value, computed on whichever rank ran it, equals the value rank 0
# computed for it in a plain loop before; numbers and series read as globals
# keep every bit on the way. Under a truncation the loop is not sent away
# (the ranks would not truncate): it runs on rank 0 alone, with the same
# values. Each job runs once, under a time bound.
# Usage: zelkmpi_modes_test.sh ZELK ZELKMPI
source "$(dirname "$0")/mpi_lib.sh"

run() {
  out=$(timeout 180 "$@" 2>&1)
  status=$?
}

# The loop's values first computed by rank 0 alone into W, then compared in
# the distributed loop, each on the rank that runs it: a value that differs
# divides by zero and fails the loop.
script() {
  local settings=$1 body=$2
  cat <<EOF
_cpu = 2$
$settings
R = (1+y+z+t)^6$
g = 1/3$ h = 2/7$ P = (1+x)*g + h$
dim W[1:32]$
for j = 1 to 32 { $body W[j] = s$ };
macro work[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private r, s, q; r = R*R$ $body
    q = j$ if (s != W[q]) then { s = 1/0$ }; }; }; return n; };
%work[32];
"after the loop";
EOF
}

modes=(
  '_modenum = NUMFPMP$'
  '_modenum = NUMFPMP$ _modenum_prec = 100$'
  '_modenum = NUMRATMP$'
  '_modenum = NUMDBL$'
)
bodies=(
  's = g*j + j/7$'
  's = (1+x)^3*g*j - h^j$'
  's = P^2*j$'
)
for settings in "${modes[@]}"; do
  for body in "${bodies[@]}"; do
    name="$settings $body"
    script "$settings" "$body" > case.t
    run_spread "$ZELKMPI" -np 4 case.t
    [ $status -eq 0 ] || fail "$name: status $status: $out"
    case $out in *"after the loop"*) ;; *) fail "$name: the script did not go on: $out" ;; esac
    # the comparison is only a test where other ranks ran values
    grep -q '^rank [1-9][0-9]* ran ' trace || fail "$name: no iteration ran on another rank: $(cat trace)"
  done
done

# a truncation: rank 0 alone, its values those of the plain loop
script '_modenum = NUMRATMP$ T = ({x, 3})$ usetronc(T)$' 's = (1+x)^j*g$' > trunc.t
rm -f trace
ZELKMPI_TRACE=$WORK/trace run "$ZELKMPI" -np 4 trunc.t
[ $status -eq 0 ] || fail "truncation: status $status: $out"
case $out in *"after the loop"*) ;; *) fail "truncation: the script did not go on: $out" ;; esac
! grep -q ' ran ' trace || fail "truncation: iterations ran on another rank: $(cat trace)"

[ $fails -eq 0 ] && echo "all zelkmpi mode checks passed"
[ $fails -eq 0 ]
