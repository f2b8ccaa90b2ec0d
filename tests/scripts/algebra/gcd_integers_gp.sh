#!/usr/bin/env bash
# The gcd of integer series in several variables judged by PARI/GP: 24 random
# cases, half from a fixed seed and half from a seed drawn at each run,
# printed when a case fails. A = G*A1*c1 and B = G*B1*c2 with G, A1, B1
# random sparse polynomials in two to four variables (degree up to 2 in each,
# coefficients up to 10^12 in G, up to 100 in A1 and B1) and small contents
# c1, c2; in one case of five B1 = A1 + 1073741827, so that modulo the first
# table prime the cofactors meet. zelk prints gcd(A, B); GP judges it equal
# to its own gcd up to sign. Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the gcds of integer series in several variables"
# Per case two lines: the zelk statement, then GP's test of zz, zelk's value.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
vs = [x, y, z, w];
\\\\ 1 to 4 terms, each variable to a power 0..2, coefficients up to 10^e but 0
rpol(nv, e) = {
  my(f = 0);
  for (t = 1, 1 + random(4),
    my(m = random(10^e) + 1);
    if (random(2), m = -m);
    for (j = 1, nv, m *= vs[j]^random(3));
    f += m);
  if (f == 0, f = 1 + vs[1]);
  f;
}
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(nv = 2 + random(3), g = rpol(nv, 12), a1 = rpol(nv, 2), b1 = rpol(nv, 2));
    if (c % 5 == 0, b1 = a1 + 1073741827);
    my(a = g * a1 * (1 + random(30)), b = g * b1 * (1 + random(30)));
    print("gcd(", a, ", ", b, ");");
    print("gcdok(zz, ", a, ", ", b, ")"));
}
GP
[[ $(wc -l < cases) -eq 48 ]] || { echo "gp did not give 24 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk 'NR % 2 == 1 { c = (NR + 1) / 2; printf "\"case %d\";\ntry { %s } catch { \"failed\"; };\n", c, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
gp_values
verdict=$(
  {
    echo 'bad = 0;'
    echo 'gcdok(zz, a, b) = my(G = gcd(a, b)); zz == G || zz == -G;'
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($2 == "") printf "print(\"case %d: zelk gave no value\"); bad++;\n", NR;
      else printf "zz = (%s); if (!(%s), print(\"case %d failed\"); bad++);\n", $2, $1, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "cases"
