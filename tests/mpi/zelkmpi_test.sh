#!/bin/bash
# zelkmpi with Open MPI over loopback against zelk alone: the same script
# prints the same and ends with the same status on 1 and 4 ranks; other ranks
# run iterations, each value once; a random table of loops (bodies, bounds,
# steps, rank counts) equals the same loops run sequentially; failures (a
# wrong product, a failed remote portion, a rank killed mid-loop) end the job
# with a numbered error and leave no process behind. Each job runs once,
# under a time bound; every wait for a job is bounded in time, not in tries.
# Usage: zelkmpi_test.sh ZELK ZELKMPI
source "$(dirname "$0")/mpi_lib.sh"

# n iterations, each a product of the globals checked against S; a wrong S
# fails every iteration. The line after the loop shows that the script went on.
script() {
  local n=$1 s=$2
  cat <<EOF
_cpu = 2$
R = (1+x+y+z+t)^8$
S = $s$
macro work[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private s; s = R*R*(1+j*x)$
    if (s - S - j*x*S != 0) then { s = 1/0$ }; }; }; return n; };
%work[$n];
"after the loop";
EOF
}

# runs "$@" with a time bound; sets out and status
run() {
  out=$(timeout 180 "$@" 2>&1)
  status=$?
}

# The pids of the trace; none may be left once the job has ended (each given
# 60 s of the clock to go: a loaded machine ends processes late).
left() {
  local until=$((SECONDS + 60))
  for p in $(awk '$3 == "pid" {print $4}' trace); do
    while [ -d /proc/$p ] && [ $SECONDS -lt $until ]; do sleep 0.2; done
    [ -d /proc/$p ] && fail "$1: process $p of the job is left"
  done
}

failed_loop() { case $1 in *"remote computation failed"* | *"calcul à distance a échoué"*) return 0 ;; esac; return 1; }

n=24
script $n 'R*R' > good.t
run "$ZELK" good.t
want=$out
# without the host the loop runs in shared memory, with no message
[ $status -eq 0 ] || fail "zelk alone: status $status: $out"
case $want in *"after the loop"*) ;; *) fail "zelk alone: $want" ;; esac
case $want in *Warning* | *Attention* | *Information*) fail "zelk alone reports: $want" ;; esac

for ranks in 1 4; do
  if [ $ranks -eq 1 ]; then
    rm -f trace
    ZELKMPI_TRACE=$WORK/trace run "$ZELKMPI" -np 1 good.t
  else
    run_spread "$ZELKMPI" -np $ranks good.t
  fi
  [ $status -eq 0 ] || fail "$ranks ranks: status $status"
  [ "$out" = "$want" ] || fail "$ranks ranks print otherwise:
--- zelk
$want
--- zelkmpi
$out"
  [ "$(grep -c ' pid ' trace)" -eq $ranks ] || fail "$ranks ranks: start lines: $(cat trace)"
  ran=$(awk '$3 == "ran" {print $4}' trace)
  if [ $ranks -eq 1 ]; then
    [ -z "$ran" ] || fail "1 rank: iterations ran for another rank: $ran"
  else
    # some values ran elsewhere, each once, each one rank 0 had handed out
    [ -n "$ran" ] || fail "$ranks ranks: no iteration ran on another rank"
    ! grep -q '^rank 0 ran ' trace || fail "$ranks ranks: rank 0 ran a value for another rank"
    dup=$(echo "$ran" | sort -n | uniq -d)
    [ -z "$dup" ] || fail "$ranks ranks: values run twice: $dup"
    bad=$(echo "$ran" | awk -v n=$n 'NF && ($1 < 1 || $1 > n)')
    [ -z "$bad" ] || fail "$ranks ranks: values outside 1..$n: $bad"
    reported=$(awk '$1 == "rank" && $2 == 0 && $3 == "finished" {print $4}' trace)
    [ "$reported" = "$(echo "$ran" | grep -c .)" ] ||
      fail "$ranks ranks: rank 0 counted $reported iterations run elsewhere, the ranks $(echo "$ran" | grep -c .)"
  fi
  left "$ranks ranks"
done

# The launcher gives its ranks the shared-memory message layer, unless the
# caller chose one: that choice reaches every rank as it was given.
for chosen in "" "^cm"; do
  rm -f trace
  if [ -z "$chosen" ]; then
    ZELKMPI_TRACE=$WORK/trace run env -u OMPI_MCA_pml "$ZELKMPI" -np 2 good.t
  else
    ZELKMPI_TRACE=$WORK/trace OMPI_MCA_pml=$chosen run "$ZELKMPI" -np 2 good.t
  fi
  [ "$out" = "$want" ] || fail "layer '${chosen:-default}': $out"
  got=$(awk '$3 == "pid" {print $6}' trace | sort -u)
  [ "$got" = "${chosen:-ob1}" ] || fail "layer '${chosen:-default}': the ranks had '$got': $(cat trace)"
  left "layer '${chosen:-default}'"
done

# mpirun started directly: each process one rank, the same output (unbound,
# so that a rank may take the two workers the script asks for)
run mpirun --oversubscribe --bind-to none -np 2 "$ZELKMPI" good.t
[ "$out" = "$want" ] || fail "under mpirun directly:
$out"

# A random table of loops (the seed is printed): each body runs first in a
# plain loop that keeps its result in W, then distributed over 2 to 4 ranks,
# from a random start, in a random step up or down; every iteration compares
# with W (through a private index). The job prints what zelk alone prints;
# every value another rank ran lies on the loop's progression, once, and rank
# 0 counted each of them.
seed=${ZELKMPI_SEED:-$(($(date +%s) % 100000))}
echo "random table seed $seed"
RANDOM=$seed
bodies=(
  's = (1+x)^3*j + j^2$'
  's = 0$ for k = 1 to 3 { s = s + T[k]*j^k$ };'
  's = j/7 + 1/(j^2+1)$'
  's = 2.5*j - T[2]$'
)
for c in 1 2 3 4; do
  body=${bodies[$((RANDOM % ${#bodies[@]}))]}
  a=$((RANDOM % 41 - 20)) n=$((RANDOM % 60 + 1)) h=$((RANDOM % 3 + 1)) ranks=$((RANDOM % 3 + 2))
  [ $((RANDOM % 2)) -eq 0 ] && h=$((-h))
  b=$((a + (n - 1) * h))
  lo=$((a < b ? a : b)) hi=$((a < b ? b : a))
  cat >table.t <<EOF
_cpu = 2$
R = (1+x+y+z+t)^6$
dim T[1:3]$ T[1] = 1/3$ T[2] = (1+y)^2$ T[3] = 5$
dim W[$lo:$hi]$
for j = $a to $b step $h { $body W[j] = s$ };
macro work[a, b, h] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = a to b step h { private r, s, q, k; r = R*R$ $body
    q = j$ if (s != W[q]) then { s = 1/0$ }; }; }; return b; };
%work[$a, $b, $h];
"after the loop";
EOF
  name="case $c ($body from $a to $b step $h, $ranks ranks)"
  run "$ZELK" table.t
  alone=$out
  [ $status -eq 0 ] || fail "$name: zelk alone: status $status: $out"
  case $alone in *"after the loop"*) ;; *) fail "$name: zelk alone: $alone" ;; esac
  rm -f trace
  ZELKMPI_TRACE=$WORK/trace run "$ZELKMPI" -np $ranks table.t
  [ $status -eq 0 ] || fail "$name: status $status: $out"
  [ "$out" = "$alone" ] || fail "$name prints otherwise:
--- zelk
$alone
--- zelkmpi
$out"
  ran=$(awk '$3 == "ran" {print $4}' trace)
  bad=$(echo "$ran" | awk -v a=$a -v b=$b -v h=$h 'NF && (($1 - a) % h != 0 || ($1 - a) / h < 0 || (b - $1) / h < 0)')
  [ -z "$bad" ] || fail "$name: values off the loop: $bad"
  dup=$(echo "$ran" | sort -n | uniq -d)
  [ -z "$dup" ] || fail "$name: values run twice: $dup"
  reported=$(awk '$1 == "rank" && $2 == 0 && $3 == "finished" {print $4}' trace)
  [ "$reported" = "$(echo "$ran" | grep -c .)" ] || fail "$name: rank 0 counted $reported, the ranks ran $ran"
done

# A wrong S fails the loop: a numbered error (505 remote, 302 local), status
# 1, nothing after the loop.
script $n 'R*R + 1' > wrong.t
run "$ZELKMPI" -np 4 wrong.t
[ $status -eq 1 ] || fail "wrong S: status $status"
case $out in *"division by zero"* | *"division par zéro"*) ;; *) failed_loop "$out" || fail "wrong S: $out" ;; esac
case $out in *"after the loop"*) fail "wrong S: the script went on" ;; esac

# A portion that fails on its rank (injected) fails the loop with 505.
script 400 'R*R' > long.t
rm -f trace
ZELKMPI_FAIL_FIRST=1 ZELKMPI_TRACE=$WORK/trace run "$ZELKMPI" -np 2 long.t
[ $status -eq 1 ] || fail "failed portion: status $status"
failed_loop "$out" || fail "failed portion: $out"
case $out in *"after the loop"*) fail "failed portion: the script went on" ;; esac
left "failed portion"

# Rank 2 killed while the loop runs: 781 and 505, status 1 (not the bound's
# 124), and no process of the job left.
script 100000 'R*R' > killed.t
rm -f trace
ZELKMPI_TRACE=$WORK/trace timeout 300 "$ZELKMPI" -np 4 killed.t > killed.out 2>&1 &
job=$!
# Until every other rank has run a value, for 120 s at most of the clock: a
# bound in tries grows with the load (each try starts programs), and could
# outlast the job's own bound.
until=$((SECONDS + 120))
while [ $SECONDS -lt $until ]; do
  awk '$3 == "ran" {r[$2] = 1} END {exit !(r[1] && r[2] && r[3])}' trace 2>/dev/null && break
  sleep 0.2
done
pid() { awk -v r=$1 '$1 == "rank" && $2 == r && $3 == "pid" {print $4}' trace; }
cputime() { awk '{print $14 + $15}' /proc/$1/stat 2>/dev/null; }
victim=$(pid 2)
if [ -z "$victim" ] || ! grep -q '^rank 2 ran ' trace; then
  fail "killed rank: rank 2 ran no iteration: $(cat trace killed.out)"
  kill "$job" 2>/dev/null
  wait $job
else
  # the other ranks work: their processor time grows, within 60 s of the
  # clock (a loaded machine may give them none for a while)
  declare -A before
  for r in 1 3; do before[$r]=$(cputime "$(pid $r)"); done
  for r in 1 3; do
    until=$((SECONDS + 60))
    after=$(cputime "$(pid $r)")
    while [ -n "${before[$r]}" ] && [ -n "$after" ] && [ "$after" -le "${before[$r]}" ] && [ $SECONDS -lt $until ]; do
      sleep 0.2
      after=$(cputime "$(pid $r)")
    done
    [ -n "${before[$r]}" ] && [ -n "$after" ] && [ "$after" -gt "${before[$r]}" ] ||
      fail "rank $r uses no processor time (${before[$r]}, $after)"
  done
  kill -9 "$victim"
  wait $job
  status=$?
  out=$(cat killed.out)
  [ $status -eq 1 ] || fail "killed rank: status $status: $out"
  case $out in *"node 2 stopped answering"* | *"noeud 2 ne repond plus"*) ;; *) fail "killed rank: no 781: $out" ;; esac
  failed_loop "$out" || fail "killed rank: no 505: $out"
  case $out in *"after the loop"*) fail "killed rank: the script went on" ;; esac
  left "killed rank"
fi

[ $fails -eq 0 ] && echo "all zelkmpi checks passed"
[ $fails -eq 0 ]
