#!/usr/bin/env bash
# The complex roots of NUMDBL polynomials judged by PARI/GP: 24 random integer
# polynomials of degree 2 to 40 with coefficients up to 1000, one in four the
# square of a random polynomial times another (double roots), one in five
# times x^1 to x^4 (a root 0 of that multiplicity), one in three asked with
# REAL; the count is the degree, each root as often as its multiplicity. Half come from a fixed seed, half from a seed drawn at each
# run, printed when a case fails. GP checks the count, that every root of
# polroots lies within the radius of a distinct centre (1e-9 relative when
# the radius is 0), and that no radius exceeds 1e-4 relative unless its disc
# meets another (a cluster), nor 1e-2 in any case.
# Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the complex roots"
# The polynomials, one a line, from gp's generator.
run_gp > polys <<GP || { echo "gp failed to make the polynomials (seeds $fixed and $drawn)"; exit 1; }
rpol(d) = sum(k = 0, d - 1, (random(2001) - 1000) * x^k) + (1 + random(1000)) * (2 * random(2) - 1) * x^d;
{
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    if (c % 4 == 0,
      f = rpol(1 + random(10))^2 * rpol(random(21)),
      f = rpol(2 + random(39)));
    if (c % 5 == 0, f *= x^(1 + random(4)));
    print(f));
}
GP
[[ $(wc -l < polys) -eq 24 ]] || { echo "gp did not give 24 polynomials (seeds $fixed and $drawn)"; cat polys; exit 1; }
c=0
while IFS= read -r f; do
  c=$((c + 1))
  opt=COMPLEX; (( c % 3 == 0 )) && opt=REAL
  printf '"case %d";\n_modenum = NUMDBL$\nN = roots_numeric(%s, %s, 0, Z, E, F)$\nN;\nfor j = 1 to N { Z[j]; E[j]; };\n' \
    "$c" "$f" "$opt"
done < polys > cases.t
run_zelk cases.t zelk.txt
# zelk's answers as gp vectors: N[c], Z[c], E[c].
awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; e[c] = ""; next }
     /^N = / { n[c] = $3; next }
     /^[ZE]\[[0-9]+\] = / { v = $0; sub(/^[^=]*= */, "", v); gsub(/[ ()]/, "", v); gsub(/i\*/, "I*", v);
                           if (substr($0, 1, 1) == "Z") z[c] = z[c] (z[c] == "" ? "" : ",") v;
                           else e[c] = e[c] (e[c] == "" ? "" : ",") v }
     END { for (k = 1; k <= 24; k++) printf "N[%d]=%s; Z[%d]=[%s]; E[%d]=[%s];\n", k, (k in n) ? n[k] : -1, k, z[k], k, e[k] }' \
  zelk.txt > answers.gp
verdict=$(run_gp <<GP
N = vector(24); Z = vector(24); E = vector(24);
read("answers.gp");
P = vector(24); { my(i = 0); P = apply(s -> eval(s), readstr("polys")); }
/* The roots of gp are matched to distinct discs by augmenting paths: a
   greedy match fails on clusters where one disc holds several roots. */
A = []; M = []; S = [];
aug(k) = { for (t = 1, #A[k], my(j = A[k][t]);
    if (!S[j], S[j] = 1; if (!M[j] || aug(M[j]), M[j] = k; return(1)))); 0 };
{
  for (c = 1, 24,
    my(f = P[c], d = poldegree(f), r, bad = "");
    if (N[c] != d || #Z[c] != d || #E[c] != d, print("FAIL ", c, ": ", N[c], " roots for degree ", d); next);
    /* A wide radius is allowed only on a disc that meets another (a cluster
       of roots that double precision cannot part), and never past 1e-2. */
    for (j = 1, d,
      my(rel = E[c][j] / max(abs(Z[c][j]), 1e-300), meets = 0);
      for (k = 1, d, if (k != j && abs(Z[c][j] - Z[c][k]) <= E[c][j] + E[c][k], meets = 1));
      if (rel > 1e-2 || (rel > 1e-4 && !meets), bad = Str("radius ", E[c][j], " at ", Z[c][j])));
    r = polroots(f);
    A = vector(d, k, select(j -> abs(r[k] - Z[c][j]) <= if (E[c][j] > 0, E[c][j], 1e-9 * abs(r[k])), [1..d]));
    M = vector(d);
    for (k = 1, d, S = vector(d); if (!aug(k), bad = Str("root ", r[k], " in no radius")));
    print(if (bad == "", Str("ok ", c), Str("FAIL ", c, ": ", bad))));
}
GP
)
fails=$(grep -c '^FAIL' <<< "$verdict"); oks=$(grep -c '^ok' <<< "$verdict")
if [[ $fails -ne 0 || $oks -ne 24 ]]; then
  echo "fixed seed $fixed, drawn seed $drawn (cases 13 to 24)"
  grep -v '^ok' <<< "$verdict"
  grep -n . polys | sed 's/^/polynomial /'
  tail -n 20 zelk.txt
  exit 1
fi
echo "24 polynomials agree with gp (drawn seed $drawn)"
