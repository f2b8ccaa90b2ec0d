#!/usr/bin/env bash
# Resultants judged by PARI/GP's polresultant: 24 random pairs, half from a
# fixed seed and half from a seed drawn at each run, printed when a case
# fails. Univariate pairs of degree up to 30 with coefficients up to 10^6,
# dense pairs in x and y of total degree 2 to 8 with coefficients up to 100,
# pairs in x, y and z, pairs with rational coefficients, and pairs in x and y
# modulo random primes of 16 and of 30 bits (resultant(a, b, x, p), compared
# with the symmetric residues of GP's resultant). zelk prints each resultant
# in NUMRATMP and GP compares it exactly. Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the resultants"
# Per case two lines: the zelk statement, then GP's expected value.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
ri(b) = random(2*b + 1) - b;
\\\\ a term c*x^d with c in 1..b, so that the degree in x is d
lead(b, d) = (1 + random(b))*x^d;
uni(d) = lead(10^6, d) + sum(i = 0, d - 1, ri(10^6)*x^i);
\\\\ every monomial x^i*y^j of total degree at most d; q > 1: rational coefficients
biv(d, b, q) = lead(b, d) + sum(i = 0, d - 1, sum(j = 0, d - i, ri(b)/(1 + random(q))*x^i*y^j));
tri(d) = lead(9, d) + sum(i = 0, d - 1, sum(j = 0, d - i, sum(k = 0, d - i - j, ri(9)*x^i*y^j*z^k)));
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(k = c % 6, a, b, p = 0);
    if (k == 0, a = uni(1 + random(30)); b = uni(1 + random(30)),
        k == 1, a = biv(2 + random(7), 100, 1); b = biv(2 + random(7), 100, 1),
        k == 2, a = tri(1 + random(3)); b = tri(1 + random(3)),
        k == 3, a = biv(1 + random(4), 9, 9); b = biv(1 + random(4), 9, 9),
        k == 4, a = biv(2 + random(5), 100, 1); b = biv(2 + random(5), 100, 1); p = randomprime([2^15, 2^16]),
                a = biv(2 + random(5), 100, 1); b = biv(2 + random(5), 100, 1); p = randomprime([2^29, 2^30 - 1]));
    if (p, print("resultant(", a, ", ", b, ", x, ", p, ");");
           print("centerlift(Mod(1, ", p, ")*polresultant(", a, ", ", b, ", x))"),
        print("resultant(", a, ", ", b, ", x);");
        print("polresultant(", a, ", ", b, ", x)")));
}
GP
[[ $(wc -l < cases) -eq 48 ]] || { echo "gp did not give 24 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk 'NR % 2 == 1 { c = (NR + 1) / 2; printf "\"case %d\";\n%s\n", c, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
gp_values
verdict=$(
  {
    echo 'bad = 0;'
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($2 == "") printf "print(\"case %d: zelk gave no value\"); bad++;\n", NR;
      else printf "v = (%s); if (v != %s, print(\"case %d failed\"); bad++);\n", $2, $1, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "resultants"
