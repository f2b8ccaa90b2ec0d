#!/usr/bin/env bash
# coef_factor on integer and rational polynomials judged by PARI/GP: 32 random
# cases, half from a fixed seed and half from a seed drawn at each run, printed when a case
# fails. By turns: x^n - 1 for n up to 81; a Swinnerton-Dyer polynomial of
# degree 2, 4 or 8 times a random factor; a random dense polynomial of degree
# 60 to 120 with coefficients up to 10^4; a product of one to four random
# factors of degree 1 to 12 with coefficients up to 100, multiplicities 1 to 3
# and a random signed content; and 8 products of one to three factors of
# degree 1 or 2 (one alone: a line, whose content splits off too) with a
# random signed rational content. GP judges zelk's factors F and multiplicities E:
# their product is f, every factor of positive degree is irreducible over Q,
# and the primitive factors with their multiplicities are those of factor(f).
# Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the integer factorizations"
# One line per case: the polynomial.
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
rpol(d, b) = my(l = 0); while (l == 0, l = random(2*b + 1) - b); l * x^d + sum(k = 0, d - 1, (random(2*b + 1) - b) * x^k);
sd = [x^2 - 2, x^4 - 10*x^2 + 1, x^8 - 40*x^6 + 352*x^4 - 960*x^2 + 576];
{
  for (c = 1, 32,
    setrand(if (c <= 12 || (c > 24 && c <= 28), $fixed, $drawn) + c);
    my(k = c % 4, f);
    if (k == 0, f = x^(1 + random(81)) - 1);
    if (k == 1, f = sd[1 + random(3)] * rpol(1 + random(6), 100));
    if (k == 2, f = rpol(60 + random(61), 10^4));
    if (k == 3,
       my(n = 1 + random(4), s = 0);
       while (s == 0, s = random(2001) - 1000);
       f = s * prod(j = 1, n, rpol(1 + random(12), 100)^(1 + random(3))));
    if (c > 24,
       my(n = 1 + random(3), s = 0);
       while (s == 0, s = random(2001) - 1000);
       f = s / (1 + random(1000)) * prod(j = 1, n, rpol(1 + random(2), 100)^(1 + random(2))));
    print(f));
}
GP
[[ $(wc -l < cases) -eq 32 ]] || { echo "gp did not give 32 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk '{ printf "\"case %d\";\ntry { coef_factor(%s, F, E)$ for j = 1 to size(F) { \"f\"; F[j] + 0; \"e\"; E[j] + 0; }; } catch { \"failed\"; };\n", NR, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
# Each case's factors and multiplicities as two GP vectors, nothing after an
# error.
awk 'function close_item() { if (what == "f") fs = fs sep1 "(" cur ")"; else if (what == "e") es = es sep2 "(" cur ")";
                             if (what == "f") sep1 = ", "; if (what == "e") sep2 = ", "; cur = ""; what = "" }
     function close_case() { close_item(); if (c != "") out[c] = (c in bad) ? "" : "[" fs "]\t[" es "]" }
     /"case [0-9]+"/ { close_case(); v = $0; gsub(/[^0-9]/, "", v); c = v; fs = es = sep1 = sep2 = ""; next }
     c == "" { next }
     /"f"/ { close_item(); what = "f"; next }
     /"e"/ { close_item(); what = "e"; next }
     /"failed"|ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
     { v = $0; gsub(/\*\*/, "^", v); gsub(/^[> ]+| +$/, "", v); if (v != "") cur = cur " " v }
     END { close_case(); for (k = 1; k <= 32; k++) printf "%s\n", (k in out) ? out[k] : "" }' zelk.txt > values
verdict=$(
  {
    echo 'bad = 0;'
    echo 'prim(g) = my(h = g / content(g)); if (pollead(h) < 0, -h, h);'
    echo 'rows(F, E) = my(L = List()); for (j = 1, #F, if (poldegree(F[j]) > 0, listput(L, Str(prim(F[j]), "^", E[j])))); vecsort(Vec(L));'
    echo 'ok(f, F, E) = my(G = factor(f)); #F == #E && prod(j = 1, #F, F[j]^E[j]) == f && prod(j = 1, #F, poldegree(F[j]) == 0 || polisirreducible(F[j])) && rows(F, E) == rows(G[,1], G[,2]);'
    paste -d '\t' cases values | awk -F '\t' '{
      if ($2 == "") printf "print(\"case %d: zelk gave no factors\"); bad++;\n", NR;
      else printf "if (!ok(%s, %s, %s), print(\"case %d failed\"); bad++);\n", $1, $2, $3, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "integer and rational factorizations" 32 \
  "cases 1-12 and 25-28 from seed $fixed, 13-24 and 29-32 from seed $drawn"
