#!/bin/sh
# The rows of the block products as a user types them: one console session per
# row and number mode, timing with the console's own time_s / time_t the
# product of two 15,657-term Poisson series, p = (1+x+y+X+1/X+Y+1/Y)^16 (x and
# y homogeneous, X and Y the angles exp(iu), exp(iv)), in the recursive form,
# in homogeneous blocks and in Fourier blocks over [-16,16]^2, then the
# product of a series that fills its Fourier box, f = (1+x+y)^2*((1+X+1/X)*
# (1+Y+1/Y))^8 over [-16,16]^2, and p*(p+1) for p of 532 terms (the 6th
# power). Every block product is brought back and compared with the recursive
# one in the exact mode (a Fourier product keeps the box only: the recursive
# product is cut to it alike); the session prints the differences, which must
# be 0. In doubles these sums pass 2^53 and the forms round differently: the
# exact rows check the values (bench/blocks_bench.cpp checks doubles on sums
# that stay exact).
#
# Usage: sh bench/blocks_script_bench.sh [zelk binary] [workers]
#   (defaults: build-bench/zelk, 1)
set -e
zelk=${1:-build-bench/zelk}
workers=${2:-1}
[ -x "$zelk" ] || { echo "no zelk binary at $zelk"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for mode in NUMDBL NUMRATMP; do
  # the comparisons, exact mode only
  c=""; [ $mode = NUMRATMP ] || c="//"
  cat >"$dir/rows.t" <<EOF
_info off\$ _cpu = $workers\$ _modenum = $mode\$ _mode = POLP\$
X = expi(u, 1, 0)\$ Y = expi(v, 1, 0)\$
inithomogene(2, 40)\$ varhomogene(x, y)\$
p = (1 + x + y + X + 1/X + Y + 1/Y)^16\$
"recursive p*p";
time_s\$ q = p*p\$ time_t\$
h = p\$ homogene(h)\$
"homogeneous blocks p*p";
time_s\$ r = h*h\$ time_t\$
invhomogene(r)\$
$c "difference"; r - q;
p6 = (1 + x + y + X + 1/X + Y + 1/Y)^6\$ p7 = p6 + 1\$
"recursive p*(p+1), 532 terms";
time_s\$ q6 = p6*p7\$ time_t\$
h6 = p6\$ h7 = p7\$ homogene(h6)\$ homogene(h7)\$
"homogeneous blocks p*(p+1)";
time_s\$ r6 = h6*h7\$ time_t\$
invhomogene(r6)\$
$c "difference"; r6 - q6;
initcf((X, -16, 16), (Y, -16, 16))\$
c = convcf(p)\$
"Fourier blocks p*p";
time_s\$ s = c*c\$ time_t\$
$c "difference"; invcf(s) - invcf(convcf(q));
f = (1 + x + y)^2*((1 + X + 1/X)*(1 + Y + 1/Y))^8\$
"recursive f*f, f filling its box";
time_s\$ g = f*f\$ time_t\$
cf = convcf(f)\$
"Fourier blocks f*f";
time_s\$ cg = cf*cf\$ time_t\$
$c "difference"; invcf(cg) - invcf(convcf(g));
EOF
  echo "# $mode, _cpu = $workers, load $(cut -d' ' -f1-3 /proc/loadavg)"
  "$zelk" <"$dir/rows.t" 2>&1 | grep -v "BIENVENUE\|^Taper\|^ *$" | sed 's/^[> ]*//'
done
