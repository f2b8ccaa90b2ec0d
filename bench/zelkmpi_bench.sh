#!/bin/sh
# A distributed loop of independent series products, as a user runs it: the
# same script under zelk alone and under zelkmpi on 1, 2 and 4 ranks (each rank
# with _cpu = 2 on rank 0, all processors on the others), timed whole from
# outside with farm-bench, paired against zelk alone. Each iteration computes
# r = (1+x+y+z+t)^6 and r*r*(1+j*x), and checks the product against its
# expansion (a wrong one divides by zero, and the run fails): the values are
# checked on every rank that runs them.
#
# Usage: sh bench/zelkmpi_bench.sh [build dir] [iterations]
#   (defaults: build-bench, 200)
set -e
build=${1:-build-bench}
n=${2:-200}
[ -x "$build/zelk" ] && [ -x "$build/zelkmpi" ] || { echo "no zelk and zelkmpi in $build"; exit 1; }
command -v farm-bench >/dev/null || { echo "farm-bench is not installed"; exit 1; }
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
export OMPI_MCA_btl_vader_single_copy_mechanism=none
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/loop.t" <<EOF
u = x + y + z + t\$
_cpu = 2\$
macro work[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { private s, r; r = (1+x+y+z+t)^6\$ s = r*r*(1+j*x)\$
    if (s - r*r - j*x*r*r != 0) then { s = 1/0\$ }; }; }; return n; };
%work[$n];
EOF
uptime
for ranks in 1 2 4; do
  echo "== zelkmpi -np $ranks against zelk alone, $n iterations"
  farm-bench -n 5 --timeout 1800 --vs "$build/zelk $dir/loop.t" -- "$build/zelkmpi" -np $ranks "$dir/loop.t"
done
uptime
