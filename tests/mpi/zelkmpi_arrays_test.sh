#!/bin/bash
# Distributed loops over arrays and vectors, on 4 ranks with Open MPI over
# loopback: every iteration, wherever it runs, compares its result with the
# one the same body gave in a sequential loop before; zelkmpi prints what zelk
# alone prints, and other ranks ran iterations. A value that still cannot
# travel stops the loop with a numbered error. Each job runs once, under a
# time bound.
# Usage: zelkmpi_arrays_test.sh ZELK ZELKMPI
source "$(dirname "$0")/mpi_lib.sh"

# The globals a case sets, the names its body makes private and the body,
# which leaves the iteration's result in s. The body runs first in a plain
# loop that keeps each result in W, then in the distributed loop, whose
# iterations compare with W (through a private index; a global array read
# through the loop variable itself has a case of its own below). The
# product R*R gives every iteration work enough for other ranks to ask for
# some.
script() {
  local setup=$1 private=$2 body=$3 n=24
  cat <<EOF
_cpu = 2$
R = (1+x+y+z+t)^8$
$setup
dim W[1:$n]$
for j = 1 to $n { $body W[j] = s$ };
macro work[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private r, s, q, $private; r = R*R$ $body
    q = j$ if (s != W[q]) then { s = 1/0$ }; }; }; return n; };
%work[$n];
"after the loop";
EOF
}

run() {
  out=$(timeout 180 "$@" 2>&1)
  status=$?
}

T='dim T[0:7]$ for k = 0 to 7 { T[k] = (1+x+y)^k$ };'
G='vnumR G([1:4])$ G = 1,4,1$ G = G/4$ vnumC H([1:2])$ H = 1,2,1$ H = H*(1+2*i)/8$'
# name|globals|private names|body
cases=(
  "global array read|$T|k|s = 0$ for k = 0 to 7 { s = s + T[k]*j^k$ };"
  "stepped two-dimensional array of mixed and empty elements|dim M[1:5:2, 0:1]$ M[1,0] = 1/3$ M[3,0] = (1+x)^3$ M[5,0] = \"ab\"$ M[1,1] = 2.5$ M[3,1] = x-y$|k|s = M[1,0]*j + M[3,0]*M[3,1] + M[1,1]*j^2$ if (M[5,0] != \"ab\") then { s = 0$ };"
  "indexed assignment into the iteration's own array|$T|k, B|dim B[1:4]$ for k = 1 to 4 { B[k] = T[k-1]*j + k$ }; B[2] = B[2]*B[3]$ s = B[1] + B[2] + B[4]$"
  "real and complex vectors|$G|w|w = G*j$ s = sum(w) + H[2]*j$"
  "array of vectors|$G dim P[0:1]$ P[0] = G$ P[1] = H$|k|s = 0$ for k = 1 to 4 { s = s + P[0][k]*j^k$ }; s = s + P[1][1]$"
  "variable array|dimvar V[0:2]$|k|s = (V[0] + V[2]*j)^2$"
  "global array read through the loop variable|dim U[1:24]$ for k = 1 to 24 { U[k] = (1+x)^k$ };|k|s = U[j]*j$"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name setup private body <<<"$c"
  script "$setup" "$private" "$body" > case.t
  run "$ZELK" case.t
  want=$out
  [ $status -eq 0 ] || fail "$name: zelk alone: status $status: $out"
  case $want in *"after the loop"*) ;; *) fail "$name: zelk alone: $want" ;; esac
  run_spread "$ZELKMPI" -np 4 case.t
  [ $status -eq 0 ] || fail "$name: 4 ranks: status $status"
  [ "$out" = "$want" ] || fail "$name: 4 ranks print otherwise:
--- zelk
$want
--- zelkmpi
$out"
  grep -q '^rank [123] ran ' trace || fail "$name: no iteration ran on another rank: $(cat trace)"
done

# A variable array of two dimensions has no form that keeps its shape: the
# loop stops with a numbered error (505), nothing runs after it.
script 'dimvar D[1:2, 1:2]$' 'k' 's = D[1, 2]*j$' > refused.t
run "$ZELKMPI" -np 4 refused.t
[ $status -eq 1 ] || fail "two-dimensional variable array: status $status: $out"
case $out in *"remote computation failed"* | *"calcul à distance a échoué"*) ;; *) fail "two-dimensional variable array: $out" ;; esac
case $out in *"after the loop"*) fail "two-dimensional variable array: the script went on" ;; esac

# Writing an element of a global array through the loop variable would not
# come back from another rank: the procedure's loops run sequentially
# (warning 32), rightly.
script 'dim U[1:24]$' 'k' 's = j$ U[j] = s$' > written.t
run "$ZELKMPI" -np 4 written.t
[ $status -eq 0 ] || fail "global array written: status $status: $out"
case $out in *"cannot write elements of a global array"* | *"modifier les elements d'un tableau global"*) ;; *) fail "global array written: no warning 32: $out" ;; esac
case $out in *"after the loop"*) ;; *) fail "global array written: the script stopped: $out" ;; esac

[ $fails -eq 0 ] && echo "all zelkmpi array checks passed"
[ $fails -eq 0 ]
