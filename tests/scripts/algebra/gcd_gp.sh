#!/usr/bin/env bash
# The gcd in several variables of values modulo a prime judged by PARI/GP: 24
# random cases, half from a fixed seed and half from a seed drawn at each run,
# printed when a case fails. A = G*A1 and B = G*B1 with G, A1, B1 random sparse
# polynomials in two to four variables (degree up to 2 in each, coefficients
# up to 100), modulo a random 30-bit prime (a 16-bit one for a quarter of the
# cases). zelk prints gcd(Mod(A, p), Mod(B, p)); GP judges it equal to its own
# gcd over F_p up to a unit. Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the gcds in several variables modulo a prime"
# Per case two lines: the zelk statement, then GP's test of zz, zelk's value.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
vs = [x, y, z, w];
\\\\ 1 to 4 terms, each variable to a power 0..2, coefficients -100..100 but 0
rpol(nv) = {
  my(f = 0);
  for (t = 1, 1 + random(4),
    my(m = random(100) + 1);
    if (random(2), m = -m);
    for (j = 1, nv, m *= vs[j]^random(3));
    f += m);
  if (f == 0, f = 1 + vs[1]);
  f;
}
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(p = if (c % 4 == 0, randomprime([2^14, 2^16 - 1]), randomprime([2^29, 2^30 - 1])));
    my(nv = 2 + random(3), g = rpol(nv), a = g * rpol(nv), b = g * rpol(nv));
    print("gcd(Mod(", a, ", ", p, "), Mod(", b, ", ", p, "));");
    print("gcdok(zz, ", p, ", ", a, ", ", b, ")"));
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
    echo 'lcall(P) = while (type(P) == "t_POL", P = pollead(P)); P;'
    echo 'gcdok(zz, p, a, b) = my(Z = Mod(1, p) * zz, G = gcd(Mod(1, p) * a, Mod(1, p) * b)); Z != 0 && Z * lcall(G) == G * lcall(Z);'
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($2 == "") printf "print(\"case %d: zelk gave no value\"); bad++;\n", NR;
      else printf "zz = (%s); if (!(%s), print(\"case %d failed\"); bad++);\n", $2, $1, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "cases"
