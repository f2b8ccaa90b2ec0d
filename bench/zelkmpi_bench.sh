#!/bin/sh
# A distributed loop of independent series products, as a user runs it: the
# same script under zelk alone and under zelkmpi on 1, 2 and 4 ranks, every
# rank with _cpu = 2 (a start file sets it on each), timed whole from outside
# with farm-bench, each job paired against zelk alone. Each iteration reads the
# global R = (1+x+y+z+t)^10, computes R*R*(1+j*x) and checks the product against
# its expansion, exactly in machine numbers at that degree (a wrong one divides
# by zero and the run fails): the values are checked on every rank that runs
# them. R travels once to each rank (binary OpenMath), later iterations as
# runs of values alone. farm-bench's peak is the largest single process of the
# job: the peak of one rank. Pin the whole call (taskset) and give the load.
# Linux (autogroup) shares busy processors between sessions, not threads: on
# a loaded machine the ranks of one job share one session's part.
# ZELKMPI_BENCH_SESSIONS=1 starts zelk alone and each rank in a session of its
# own (setsid), as if each rank had a machine; say which was used.
#
# Usage: sh bench/zelkmpi_bench.sh [build dir] [iterations]
#   (defaults: build-bench, 2000)
set -e
build=${1:-build-bench}
n=${2:-2000}
[ -x "$build/zelk" ] && [ -x "$build/zelkmpi" ] || { echo "no zelk and zelkmpi in $build"; exit 1; }
command -v farm-bench >/dev/null || { echo "farm-bench is not installed"; exit 1; }
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
export OMPI_MCA_btl_vader_single_copy_mechanism=none
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# every rank reads the same start file
echo '_cpu = 2$' >"$dir/.zelk"
export HOME=$dir
cat >"$dir/loop.t" <<EOF
R = (1+x+y+z+t)^10\$
_cpu = 2\$
macro work[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private s; s = R*R*(1+j*x)\$
    if (s - R*R - j*x*R*R != 0) then { s = 1/0\$ }; }; }; return n; };
%work[$n];
EOF
# the values: each job prints what zelk alone prints
want=$("$build/zelk" "$dir/loop.t" 2>&1)
for ranks in 1 2 4; do
  got=$("$build/zelkmpi" -np $ranks "$dir/loop.t" 2>&1) || { echo "zelkmpi -np $ranks failed: $got"; exit 1; }
  [ "$got" = "$want" ] || { echo "zelkmpi -np $ranks prints otherwise: $got"; exit 1; }
done
uptime
for ranks in 1 2 4; do
  echo "== zelkmpi -np $ranks against zelk alone, $n iterations"
  if [ "${ZELKMPI_BENCH_SESSIONS:-0}" = 1 ]; then
    # what the launcher runs (its message layer too), each rank under setsid
    farm-bench -n 5 --timeout 1800 --vs "setsid -w $build/zelk $dir/loop.t" -- \
      env OMPI_MCA_pml="${OMPI_MCA_pml:-ob1}" \
      mpirun --enable-recovery --bind-to none -np $ranks setsid -w "$build/zelkmpi" "$dir/loop.t"
  else
    farm-bench -n 5 --timeout 1800 --vs "$build/zelk $dir/loop.t" -- "$build/zelkmpi" -np $ranks "$dir/loop.t"
  fi
  uptime
done
