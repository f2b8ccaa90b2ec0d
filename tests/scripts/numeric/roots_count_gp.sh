#!/usr/bin/env bash
# How roots_numeric counts, judged by PARI/GP on 16 random integer
# polynomials made of factors of degree 1 to 3 raised to powers 1 to 3, most
# times x^1 to x^4: with COMPLEX, in NUMDBL and in NUMRATMP, and with REAL in
# NUMDBL (where it computes the complex roots), every root as often as its
# multiplicity, that is the degree; with REAL and exact coefficients each
# distinct real root once, and each of them within its bound of a real root
# of gp, a different one for each. Half the cases come from a fixed seed,
# half from a seed drawn at each run, printed when a case fails.
# Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the counts of roots"
run_gp > polys <<GP || { echo "gp failed to make the polynomials (seeds $fixed and $drawn)"; exit 1; }
rfac() = my(d = 1 + random(3)); sum(k = 0, d - 1, (random(21) - 10) * x^k) + (1 + random(5)) * x^d;
{
  for (c = 1, 16,
    setrand(if (c <= 8, $fixed, $drawn) + c);
    my(f = 1);
    for (j = 1, 1 + random(3), f *= rfac()^(1 + random(3)));
    if (random(4), f *= x^(1 + random(4)));
    print(f));
}
GP
[[ $(wc -l < polys) -eq 16 ]] || { echo "gp did not give 16 polynomials (seeds $fixed and $drawn)"; cat polys; exit 1; }
c=0
while IFS= read -r f; do
  c=$((c + 1))
  printf '"case %d";\n_modenum = NUMDBL$\nA = roots_numeric(%s, COMPLEX, 0, Z, E, F)$ A;\n' "$c" "$f"
  printf 'B = roots_numeric(%s, REAL, 0, Z, E, F)$ B;\n_modenum = NUMRATMP$\n' "$f"
  printf 'C = roots_numeric(%s, COMPLEX, 0, Z, E, F)$ C;\n' "$f"
  printf 'D = roots_numeric(%s, REAL, 0, Z, E, F)$ D;\nfor j = 1 to D { Z[j]; E[j]; };\n' "$f"
done < polys > cases.t
run_zelk cases.t zelk.txt
awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; e[c] = ""; next }
     /^[ABCD] = / { n[c, $1] = $3; next }
     /^[ZE]\[[0-9]+\] = / { v = $0; sub(/^[^=]*= */, "", v); gsub(/ /, "", v);
                           if (substr($0, 1, 1) == "Z") z[c] = z[c] (z[c] == "" ? "" : ",") v;
                           else e[c] = e[c] (e[c] == "" ? "" : ",") v }
     END { for (k = 1; k <= 16; k++) {
             printf "N[%d]=[", k
             for (j = 0; j < 4; j++) { w = substr("ABCD", j + 1, 1); printf "%s%s", (j ? "," : ""), ((k, w) in n) ? n[k, w] : -1 }
             printf "]; Z[%d]=[%s]; E[%d]=[%s];\n", k, z[k], k, e[k] } }' zelk.txt > answers.gp
verdict=$(run_gp <<GP
N = vector(16); Z = vector(16); E = vector(16);
read("answers.gp");
P = apply(s -> eval(s), readstr("polys"));
{
  my(bad = 0);
  for (c = 1, 16,
    my(f = P[c], d = poldegree(f), r = polrootsreal(f / gcd(f, f')), used = vector(#r));
    if (N[c] != [d, d, d, #r],
      bad++; print("case ", c, ": counts ", N[c], ", want ", [d, d, d, #r]); next);
    for (j = 1, #Z[c],
      my(k = select(i -> !used[i] && abs(r[i] - Z[c][j]) <= max(E[c][j], 1e-12), [1..#r]));
      if (#k == 0, bad++; print("case ", c, ": root ", Z[c][j] * 1., " near no other real root of gp"), used[k[1]] = 1)));
  print("bad ", bad);
}
GP
)
gp_conclude "$verdict" "polynomials' counts of roots" 16 "cases 1-8 from seed $fixed, 9-16 from seed $drawn"
