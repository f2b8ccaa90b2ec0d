#!/usr/bin/env bash
# Linear systems judged by PARI/GP's matsolve: 24 random systems of two or
# three unknowns, half from a fixed seed and half from a seed drawn at each
# run, printed when a case fails. Each has a random invertible integer matrix
# and a rational solution; zelk solves it with roots_numeric and a variable
# list in NUMRATMP and prints the solution, which must equal matsolve's
# exactly. Exit 77 (skipped) when gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the linear systems"
# Per case two lines: the zelk statements, then GP's matrix and right-hand side.
gp -q -f > cases <<GP || { echo "gp failed to make the cases"; exit 1; }
ri(b) = random(2*b + 1) - b;
{
  my(v = ["x", "y", "z"]);
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    my(n = 2 + random(2), A, s, b, t = "");
    until (matdet(A) != 0, A = matrix(n, n, i, j, ri(20)));
    s = vector(n, j, ri(50) / (1 + random(9)))~;
    b = A * s;
    for (i = 1, n,
      my(e = "");
      for (j = 1, n, e = Str(e, if (j > 1, "+", ""), "(", A[i,j], ")*", v[j]));
      t = Str(t, "L[", i, "] = ", e, "-(", b[i], ")\$ "));
    print("dim L[1:", n, "]\$ ", t, "n = roots_numeric(L, REAL, 0, Z, E, F, ", Str(concat(vector(n, j, Str(v[j], if (j < n, ", ", ""))))), ")\$ for j = 1 to ", n, " { Z[j]; };");
    print(A, "\t", b));
}
GP
[[ $(wc -l < cases) -eq 48 ]] || { echo "gp did not give 24 cases"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk 'NR % 2 == 1 { c = (NR + 1) / 2; printf "\"case %d\";\n%s\n", c, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
# zelk's solution of each case as a GP column, nothing after an error.
awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; next }
     c == "" { next }
     /ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
     /^Z\[[0-9]+\] = / { v = $0; sub(/.*= /, "", v); gsub(/ /, "", v); z[c] = z[c] (z[c] == "" ? "" : ",") v }
     END { for (k = 1; k <= 24; k++) printf "%s\n", (k in bad || !(k in z) || z[k] == "") ? "" : z[k] }' \
  zelk.txt > values
verdict=$(
  {
    echo 'bad = 0;'
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($3 == "") printf "print(\"case %d: zelk gave no solution\"); bad++;\n", NR;
      else printf "z = [%s]~; if (z != matsolve(%s, %s), print(\"case %d failed\"); bad++);\n", $3, $1, $2, NR }'
    echo 'print("bad ", bad);'
  } | gp -q -f 2>&1)
gp_conclude "$verdict" "linear systems"
