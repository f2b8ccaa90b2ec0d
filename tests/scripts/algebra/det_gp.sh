#!/usr/bin/env bash
# Determinants judged by PARI/GP's matdet: 24 random matrices, half from a
# fixed seed and half from a seed drawn at each run, printed when a case
# fails. Integer matrices of order 1 to 12 with entries in [-99, 99] and one
# 30 x 30 with entries up to 10^6; matrices of order 2 to 6 of polynomials in x
# of degree at most 2, and of order 2 to 5 of polynomials of total degree at
# most 1 in x and y. Each case takes one of the default method, "minor",
# "interpol", "interpol_modular" and "bareiss" in turn. zelk prints each
# determinant and GP compares it with matdet exactly. Exit 77 (skipped) when
# gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the determinants"
# Per case two lines: the zelk statements, then GP's matrix.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
ri(b) = random(2*b + 1) - b;
\\\\ an entry of kind k: an integer, a polynomial in x of degree <= 2, or of
\\\\ total degree <= 1 in x and y
entry(k) = if (k == 0, ri(99), k == 1, ri(9)*x^2 + ri(9)*x + ri(9), ri(9)*x + ri(9)*y + ri(9));
\\\\ the zelk literal [a, b : c, d] (dim and assignment at order 1) and GP's
zrows(M) = {
  my(n = #M, s = "");
  if (n == 1, return(Str("dim M[1:1,1:1]$ M[1,1] = ", M[1,1], "$")));
  for (i = 1, n, s = Str(s, if (i > 1, " : ", ""));
    for (j = 1, n, s = Str(s, if (j > 1, ", ", ""), M[i,j])));
  Str("M = [", s, "]$");
}
{
  my(methods = ["", ", \"minor\"", ", \"interpol\"", ", \"interpol_modular\"", ", \"bareiss\""]);
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(k = c % 3, n, M);
    if (c == 1, n = 30; M = matrix(n, n, i, j, ri(10^6)),
      n = if (k == 0, 1 + random(12), k == 1, 2 + random(5), 2 + random(4));
      M = matrix(n, n, i, j, entry(k)));
    print(zrows(M), " det(M", methods[1 + c % 5], ");");
    print(M));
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
      else printf "z = (%s); if (z != matdet(%s), print(\"case %d failed\"); bad++);\n", $2, $1, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "cases"
