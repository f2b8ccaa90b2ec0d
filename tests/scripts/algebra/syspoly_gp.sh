#!/usr/bin/env bash
# Polynomial systems judged by PARI/GP: 24 random systems, half from a fixed
# seed and half from a seed drawn at each run, printed when a case fails, all
# solved in NUMRATMP with a variable list. Two in three are two equations in x
# and y of degree 1 to 3 with integer coefficients (x^2 + y^2 - 20 plus a
# random part, and a random part plus x*y, kept when both resultants are
# squarefree): zelk prints the count and the boxes of roots_interval, and GP
# finds the real solutions from polresultant in each variable and
# polrootsreal, checked on both equations to 1e-40; they must be as many as
# the boxes, each in a box of its own no wider than 1e-6 (relative). One in
# three is a linear system of two or three unknowns with a random invertible
# integer matrix and a rational solution: zelk prints the solution of
# roots_numeric, which must equal matsolve's exactly. Exit 77 (skipped) when
# gp is absent.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../gp_judge.sh"
gp_open "$1" "the polynomial systems"
# Per case two lines: the zelk statements, then the kind and GP's data
# (L, the matrix and the right-hand side; N, the two equations).
run_gp > cases <<GP || { echo "gp failed to make the cases (seeds $fixed and $drawn)"; exit 1; }
ri(b) = random(2*b + 1) - b;
rpoly(d) = sum(i = 0, d, sum(j = 0, d - i, ri(5) * x^i * y^j));
sqfree(R) = poldegree(R) > 0 && poldegree(gcd(R, deriv(R))) == 0;
{
  my(v = ["x", "y", "z"]);
  for (c = 1, 24,
    setrand(if (c <= 12, $fixed, $drawn) + c);
    if (c % 3 == 0,
      my(n = 2 + random(2), A, s, b, t = "");
      until (matdet(A) != 0, A = matrix(n, n, i, j, ri(20)));
      s = vector(n, j, ri(50) / (1 + random(9)))~;
      b = A * s;
      for (i = 1, n,
        my(e = "");
        for (j = 1, n, e = Str(e, if (j > 1, "+", ""), "(", A[i,j], ")*", v[j]));
        t = Str(t, "L[", i, "] = ", e, "-(", b[i], ")\$ "));
      print("dim L[1:", n, "]\$ ", t, "n = roots_numeric(L, REAL, 0, Z, E, F, ", Str(concat(vector(n, j, Str(v[j], if (j < n, ", ", ""))))), ")\$ for j = 1 to ", n, " { Z[j]; };");
      print("L\t", A, "\t", b),
      my(P, Q);
      until (sqfree(polresultant(P, Q, x)) && sqfree(polresultant(P, Q, y)),
        P = x^2 + y^2 - 20 + rpoly(1 + random(3));
        Q = rpoly(1 + random(3)) + x*y);
      print("dim S[1:2]\$ S[1] = ", P, "\$ S[2] = ", Q, "\$ n = roots_interval(S, REAL, 0, B, x, y); for j = 1 to n { B[j,1]; B[j,2]; B[j,3]; B[j,4]; };");
      print("N\t", P, "\t", Q)));
}
GP
[[ $(wc -l < cases) -eq 48 ]] || { echo "gp did not give 24 cases (seeds $fixed and $drawn)"; cat cases; exit 1; }
{
  echo '_modenum = NUMRATMP$'
  awk 'NR % 2 == 1 { c = (NR + 1) / 2; printf "\"case %d\";\n%s\n", c, $0 }' cases
} > cases.t
run_zelk cases.t zelk.txt
# zelk's answer of each case as GP values: the count (none for a linear
# system) and the solution or the boxes' bounds in order; nothing after an
# error.
awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; n[c] = ""; next }
     c == "" { next }
     /ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
     /^(> )*n = / { v = $0; sub(/.*= /, "", v); gsub(/ /, "", v); n[c] = v; next }
     /^(> )*[ZB]\[[0-9,]+\] = / { v = $0; sub(/.*= /, "", v); gsub(/ /, "", v); z[c] = z[c] (z[c] == "" ? "" : ",") v }
     END { for (k = 1; k <= 24; k++) printf "%s\t%s\n", (k in bad) ? "bad" : n[k], (k in bad) ? "" : z[k] }' \
  zelk.txt > values
verdict=$(
  {
    cat <<'GP'
default(realprecision, 100);
bad = 0;
\\ the real solutions of P = Q = 0: pairs of real roots of the resultants
\\ on which both equations vanish
sols(P, Q) = {
  my(xs = polrootsreal(polresultant(P, Q, y)), ys = polrootsreal(polresultant(P, Q, x)), s = List());
  for (i = 1, #xs, for (j = 1, #ys,
    my(p = subst(subst(P, x, xs[i]), y, ys[j]), q = subst(subst(Q, x, xs[i]), y, ys[j]));
    if (abs(p) < 1e-40 && abs(q) < 1e-40, listput(s, [xs[i], ys[j]]))));
  Vec(s);
}
narrow(lo, hi, v) = lo <= v && v <= hi && hi - lo <= 1e-6 * max(1, abs(v));
\\ as many boxes as solutions, each solution in exactly one, narrow box
boxes_ok(P, Q, n, B) = {
  my(s = sols(P, Q));
  if (#s != n || #B != 4 * n, return(0));
  for (k = 1, n,
    my(f = 0);
    for (b = 1, n, if (narrow(B[4*b-3], B[4*b-2], s[k][1]) && narrow(B[4*b-1], B[4*b], s[k][2]), f++));
    if (f != 1, return(0)));
  1;
}
GP
    paste -d '\t' <(awk 'NR % 2 == 0' cases) values | awk -F '\t' '{
      if ($4 == "bad" || ($1 == "L" && $5 == ""))
        printf "print(\"case %d: zelk gave no answer\"); bad++;\n", NR;
      else if ($1 == "L")
        printf "z = [%s]~; if (z != matsolve(%s, %s), print(\"case %d failed\"); bad++);\n", $5, $2, $3, NR;
      else
        printf "if (!boxes_ok(%s, %s, %s, [%s]), print(\"case %d failed\"); bad++);\n", $2, $3, $4, $5, NR }'
    echo 'print("bad ", bad);'
  } | run_gp 2>&1)
gp_conclude "$verdict" "polynomial systems"
