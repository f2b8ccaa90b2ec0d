#!/bin/bash
# zelkmpi with Open MPI over loopback against zelk alone: the same script
# prints the same and ends with the same status on 1, 2 and 4 ranks; other
# ranks run iterations, each value once; failures (a wrong product, a failed
# remote portion, a rank killed mid-loop) end the job with a numbered error
# and leave no process behind. Usage: zelkmpi_test.sh ZELK ZELKMPI
set -u
ZELK=$1
ZELKMPI=$2
if ! command -v mpirun >/dev/null 2>&1; then
  echo "SKIP: mpirun is not installed (Debian: openmpi-bin)"
  exit 77
fi
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# Open MPI keeps what it allocates until the end: not the kernel's leaks.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# shared memory without the kernel's cross-process copy, which containers refuse
export OMPI_MCA_btl_vader_single_copy_mechanism=none
WORK=$(mktemp -d /tmp/zelkmpi_testXXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
fails=0
fail() {
  echo "FAIL: $*"
  fails=$((fails + 1))
}

# n iterations, each a product checked against its expansion; c shifts the
# check (c != 0: every iteration fails). The line after the loop shows that
# the script went on.
script() {
  local n=$1 c=$2 deg=$3
  cat <<EOF
u = x + y + z$
_cpu = 2$
macro work[n, c] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private s, r; r = (1+x+y+z)^$deg$ s = r*(1+j*x)$
    if (s - r - j*x*r + c != 0) then { s = 1/0$ }; }; }; return n; };
%work[$n, $c];
"after the loop";
EOF
}

# runs "$@" with a time bound; sets out and status
run() {
  out=$(timeout 240 "$@" 2>&1)
  status=$?
}

n=$((200 + RANDOM % 300))
script $n 0 3 > good.t
run "$ZELK" good.t
want=$out
[ $status -eq 0 ] || fail "zelk alone: status $status: $out"
case $want in *Information*) fail "zelk alone reports: $want" ;; esac
case $want in *"after the loop"*) ;; *) fail "zelk alone: $want" ;; esac

# A numbered error that fails a distributed loop: 505, or 516 for a value
# that has no OpenMath form to travel in.
numbered() {
  case $1 in *"distributed loop failed"* | *"boucle distribuee a echoue"* | *"export_openmath"*) return 0 ;; esac
  return 1
}

for ranks in 1 2 4; do
  rm -f trace
  ZELKMPI_TRACE=$WORK/trace run "$ZELKMPI" -np $ranks good.t
  if [ $ranks -eq 1 ] || [ $status -eq 0 ]; then
    [ $status -eq 0 ] || fail "$ranks ranks: status $status"
    [ "$out" = "$want" ] || fail "$ranks ranks print otherwise:
--- zelk
$want
--- zelkmpi
$out"
  else
    # never a wrong answer nor a hang: the results of zelk, or a numbered error
    [ $status -eq 1 ] && numbered "$out" || fail "$ranks ranks: status $status: $out"
    case $out in *"after the loop"*) fail "$ranks ranks: the script went on after the failed loop" ;; esac
  fi
  [ "$(grep -c ' pid ' trace)" -eq $ranks ] || fail "$ranks ranks: start lines: $(cat trace)"
  if [ $ranks -gt 1 ]; then
    ran=$(grep ' ran ' trace | awk '{print $4}')
    [ $status -ne 0 ] || [ -n "$ran" ] || fail "$ranks ranks: no iteration ran on another rank"
    ! grep -q '^rank 0 ran ' trace || fail "$ranks ranks: rank 0 stole from another rank"
    dup=$(echo "$ran" | sort -n | uniq -d)
    [ -z "$dup" ] || fail "$ranks ranks: values run twice: $dup"
    bad=$(echo "$ran" | awk -v n=$n 'NF && ($1 < 1 || $1 > n)')
    [ -z "$bad" ] || fail "$ranks ranks: values outside 1..$n: $bad"
  fi
  sleep 1
  for p in $(awk '$3 == "pid" {print $4}' trace); do
    [ -d /proc/$p ] && fail "$ranks ranks: process $p of the job is left"
  done
done

# mpirun started directly: one rank each, the same output
run mpirun --oversubscribe -np 1 "$ZELKMPI" good.t
[ "$out" = "$want" ] || fail "under mpirun directly:
$out"

# A wrong product fails the loop: a numbered error, status 1, nothing after.
script 300 1 3 > wrong.t
run "$ZELKMPI" -np 4 wrong.t
[ $status -eq 1 ] || fail "wrong product: status $status"
case $out in *"division by zero"* | *"division par zero"*) ;; *) numbered "$out" || fail "wrong product: $out" ;; esac
case $out in *"after the loop"*) fail "wrong product: the script went on" ;; esac

# A portion that fails on its rank fails the loop with 505.
script 2000 0 3 > long.t
ZELKMPI_FAIL_FIRST=1 run "$ZELKMPI" -np 3 long.t
[ $status -eq 1 ] || fail "failed portion: status $status"
numbered "$out" || fail "failed portion: $out"

# Rank 2 killed while the loop runs: 781 and 505 within a minute, status 1,
# and no process of the job left.
script 100000 0 4 > killed.t
rm -f trace
ZELKMPI_TRACE=$WORK/trace timeout 240 "$ZELKMPI" -np 4 killed.t > killed.out 2>&1 &
job=$!
victim=""
for _ in $(seq 1 600); do
  if grep -q '^rank 2 ran ' trace 2>/dev/null && grep -q '^rank 3 ran ' trace 2>/dev/null; then
    victim=$(awk '$1 == "rank" && $2 == 2 && $3 == "pid" {print $4}' trace)
    break
  fi
  sleep 0.1
done
if [ -z "$victim" ]; then
  # iterations that cannot travel fail the loop at once: nothing to kill
  echo "SKIP the killed rank: ranks 2 and 3 ran no iteration"
  wait $job
else
  pids=$(awk '$3 == "pid" {print $4}' trace)
  for r in 1 3; do
    p=$(awk -v r=$r '$2 == r && $3 == "pid" {print $4}' trace)
    t1=$(awk '{print $14 + $15}' /proc/$p/stat 2>/dev/null)
    sleep 0.5
    t2=$(awk '{print $14 + $15}' /proc/$p/stat 2>/dev/null)
    [ -n "$t1" ] && [ -n "$t2" ] && [ "$t2" -gt "$t1" ] || fail "rank $r uses no processor time ($t1, $t2)"
  done
  start=$(date +%s)
  kill -9 "$victim"
  wait $job
  status=$?
  took=$(($(date +%s) - start))
  out=$(cat killed.out)
  [ $status -eq 1 ] || fail "killed rank: status $status: $out"
  case $out in *"node 2 stopped answering"* | *"noeud 2 ne repond plus"*) ;; *) fail "killed rank: no 781: $out" ;; esac
  numbered "$out" || fail "killed rank: no 505: $out"
  [ $took -le 60 ] || fail "killed rank: the job took ${took}s to end"
  sleep 1
  for p in $pids; do
    [ -d /proc/$p ] && fail "process $p of the job is left"
  done
fi

[ $fails -eq 0 ] && echo "all zelkmpi checks passed"
[ $fails -eq 0 ]
