#!/usr/bin/env bash
# Values modulo a prime judged by PARI/GP: 24 random cases, half from a fixed
# seed and half from a seed drawn at each run, printed when a case fails. Each
# makes values modulo a random 16-bit or 30-bit prime from random polynomials
# of degree up to 12 in x with a y term and coefficients up to 10^9, and runs
# one of: a sum or a difference with an integer up to 10^15 on the left, a
# product with such an integer on the right, a power 2 to 5, a negated
# product, an equality test of equal or unequal values, the gcd of two
# univariate values with a common factor. GP computes the same over F_p and
# judges what zelk prints: equal mod p, the gcd up to a unit, the truth values
# exactly. Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the values modulo a prime"
# Per case two lines: the zelk statement, then GP's test of z, zelk's value.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
rc() = random(2*10^9 + 1) - 10^9;
\\\\ degree d in x (a y term when withy), the leading coefficient not 0 mod p
rpol(d, p, withy) = {
  my(f = sum(k = 0, d - 1, rc() * x^k) + withy * rc() * y, l = rc());
  while (l % p == 0, l = rc());
  f + l * x^d;
}
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(p = if (random(2), randomprime([2^14, 32749]), randomprime([2^29, 2^30 - 1])));
    my(f = rpol(random(13), p, 1), g = rpol(random(13), p, 1), n = random(2*10^15 + 1) - 10^15);
    my(m = Str("Mod(", f, ", ", p, ")"), q = Str(" * Mod(1, ", p, ") == 0"));
    my(k = c % 8);
    if (k == 0, print("(", n, ") + ", m, ";"); print("(z - (", n, " + ", f, "))", q));
    if (k == 1, print("(", n, ") - ", m, ";"); print("(z - (", n, " - (", f, ")))", q));
    if (k == 2, print(m, " * (", n, ");"); print("(z - (", f, ") * (", n, "))", q));
    if (k == 3, my(e = 2 + random(4)); print(m, "^", e, ";"); print("(z - (", f, ")^", e, ")", q));
    if (k == 4, print("-(", m, " * Mod(", g, ", ", p, "));"); print("(z + (", f, ") * (", g, "))", q));
    if (k == 5 || k == 6,
       my(h = if (k == 5, f + p * rpol(random(13), p, 1), f + 1 + random(p - 1)));
       print("if (", m, " == Mod(", h, ", ", p, ")) then { \"T1\"; } else { \"T0\"; };");
       print("z == ", if (k == 5, 1, 0)));
    if (k == 7,
       my(h = rpol(1 + random(6), p, 0), a = h * rpol(random(7), p, 0), b = h * rpol(random(7), p, 0));
       print("gcd(Mod(", a, ", ", p, "), Mod(", b, ", ", p, "));");
       print("gcdok(z, ", p, ", ", a, ", ", b, ")")));
}
GP
[[ $(wc -l < cases) -eq 48 ]] || { echo "gp did not give 24 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk 'NR % 2 == 1 { c = (NR + 1) / 2; printf "\"case %d\";\ntry { %s } catch { \"failed\"; };\n", c, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
# zelk's value of each case as a GP expression: the printed terms joined, a
# truth value as 1 or 0, nothing after an error.
awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; next }
     c == "" { next }
     /"T1"/ { z[c] = "1"; next }
     /"T0"/ { z[c] = "0"; next }
     /"failed"|ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
     { v = $0; gsub(/\*\*/, "^", v); gsub(/^ +| +$/, "", v); if (v != "") z[c] = z[c] " " v }
     END { for (k = 1; k <= 24; k++) printf "%s\n", (k in bad || !(k in z) || z[k] == "") ? "" : z[k] }' \
  zelk.txt > values
verdict=$(
  {
    echo 'bad = 0;'
    echo 'gcdok(z, p, a, b) = my(Z = Mod(1, p) * z, G = gcd(Mod(1, p) * a, Mod(1, p) * b)); poldegree(Z) == poldegree(G) && Z * pollead(G) == G * pollead(Z);'
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($2 == "") printf "print(\"case %d: zelk gave no value\"); bad++;\n", NR;
      else printf "z = (%s); if (!(%s), print(\"case %d failed\"); bad++);\n", $2, $1, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "cases"
