#!/usr/bin/env bash
# coef_factor on values modulo a prime judged by PARI/GP: 24 random cases,
# half from a fixed seed and half from a seed drawn at each run, printed when a
# case fails. In one variable: products of one to four random factors of
# degree 1 to 10 with coefficients up to 10^6 and multiplicities 1 to 3,
# modulo a random 16-bit or 30-bit prime. In two variables: squarefree
# products of two or three random factors of total degree 1 to 3 modulo a
# random 30-bit prime. GP judges zelk's factors F and multiplicities E: their
# product is f up to a unit mod p, every factor is irreducible over F_p, and
# the degrees with their multiplicities are those of factor(f*Mod(1,p)) (a
# constant factor is the unit). GP factors a product of two variables from its
# drawn factors, one by one: its factor of the whole product modulo a 30-bit
# prime takes seconds for some draws and outgrows 2 GB of stack for others.
# Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the factorizations modulo a prime"
# One line per case: the prime, the polynomial, then the parts it is the
# product of, pairwise coprime modulo the prime (the polynomial alone in one
# variable).
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
rc(b) = random(2*b + 1) - b;
\\\\ degree d in x, the leading coefficient not 0 mod p
rpol(d, p) = my(l = 0); while (l % p == 0, l = rc(10^6)); l * x^d + sum(k = 0, d - 1, rc(10^6) * x^k);
\\\\ total degree d in x and y, of degree at least 1 in x
rbi(d, p) = my(f = 0); while (poldegree(f * Mod(1, p), x) < 1, f = sum(i = 0, d, sum(j = 0, d - i, rc(10^6) * x^i * y^j))); f;
deg(g) = poldegree(g, x) + poldegree(g, y);
\\\\ the factors modulo p of the product of the parts P, which are coprime
pfactor(P, p) = matconcat(Col(vector(#P, j, factor(P[j] * Mod(1, p)))));
squarefree(P, p) = my(G = pfactor(P, p)); prod(i = 1, #G~, G[i, 2] == 1) && prod(i = 1, #P, prod(j = i + 1, #P, deg(gcd(P[i] * Mod(1, p), P[j] * Mod(1, p))) == 0));
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(f, p, P);
    if (c % 3 != 0,
       p = if (random(2), randomprime([2^14, 32749]), randomprime([2^29, 2^30 - 1]));
       f = prod(j = 1, 1 + random(4), rpol(1 + random(10), p)^(1 + random(3)));
       P = [f],
       p = randomprime([2^29, 2^30 - 1]);
       P = 0;
       while (P == 0 || !squarefree(P, p), P = vector(2 + random(2), j, rbi(1 + random(3), p)));
       f = prod(j = 1, #P, P[j]));
    print(p, "\t", f, "\t", P));
}
GP
[[ $(wc -l < cases) -eq 24 ]] || { echo "gp did not give 24 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk -F '\t' '{ printf "\"case %d\";\ntry { coef_factor(Mod(%s, %s), F, E)$ for j = 1 to size(F) { \"f\"; F[j] + 0; \"e\"; E[j] + 0; }; } catch { \"failed\"; };\n", NR, $2, $1 }' cases
} > cases.t
run_zelk cases.t zelk.txt
# Each case's factors and multiplicities as two GP vectors, nothing after an
# error.
awk 'function close_item() { if (what == "f") { fs = fs sep1 "(" cur ")"; sep1 = ", " }
                             if (what == "e") { es = es sep2 "(" cur ")"; sep2 = ", " }
                             cur = ""; what = "" }
     function close_case() { close_item(); if (c != "") out[c] = (c in bad) ? "" : "[" fs "]\t[" es "]" }
     /"case [0-9]+"/ { close_case(); v = $0; gsub(/[^0-9]/, "", v); c = v; fs = es = sep1 = sep2 = ""; next }
     c == "" { next }
     /"f"/ { close_item(); what = "f"; next }
     /"e"/ { close_item(); what = "e"; next }
     /"failed"|ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
     /^factorize_bivariate/ { next }
     { v = $0; gsub(/\*\*/, "^", v); gsub(/^ +| +$/, "", v); if (v != "") cur = cur " " v }
     END { close_case(); for (k = 1; k <= 24; k++) printf "%s\n", (k in out) ? out[k] : "" }' zelk.txt > values
verdict=$(
  {
    echo 'bad = 0;'
    echo 'll(h) = my(l = pollead(h, x)); if (type(l) == "t_POL", pollead(l, y), l);'
    echo 'irr(g) = my(G = factor(g), n = 0, m = 0); for (i = 1, #G~, if (poldegree(G[i, 1], x) + poldegree(G[i, 1], y) > 0, n++; m = G[i, 2])); n == 1 && m == 1;'
    echo 'deg(g) = poldegree(g, x) + poldegree(g, y);'
    echo 'pfactor(P, p) = matconcat(Col(vector(#P, j, factor(P[j] * Mod(1, p)))));'
    echo 'rows(F, E) = my(L = List()); for (j = 1, #F, if (deg(F[j]) > 0, listput(L, [poldegree(F[j], x), poldegree(F[j], y), E[j]]))); vecsort(Vec(L));'
    echo 'nonconst(G) = my(L = List()); for (i = 1, #G~, if (poldegree(G[i, 1], x) + poldegree(G[i, 1], y) > 0, listput(L, i))); Vec(L);'
    echo 'ok(p, f, Q, F, E) = my(u = Mod(1, p), g = f * u, P, G = pfactor(Q, p), k); F = F * u; P = prod(j = 1, #F, F[j]^E[j]); k = nonconst(G); #F == #E && P * ll(g) == g * ll(P) && prod(j = 1, #F, deg(F[j]) == 0 || irr(F[j])) && rows(F, E) == rows(vector(#k, i, G[k[i], 1]), vector(#k, i, G[k[i], 2]));'
    paste -d '\t' cases values | awk -F '\t' '{
      if ($4 == "") printf "print(\"case %d: zelk gave no factors\"); bad++;\n", NR;
      else printf "if (!ok(%s, %s, %s, %s, %s), print(\"case %d failed\"); bad++);\n", $1, $2, $3, $4, $5, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "factorizations modulo a prime"
