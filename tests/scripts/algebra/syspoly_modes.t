// Polynomial systems in every representation of series: the boxes, the
// centres and the coefficient tables of the vector modes (numeric leaves)
// equal those of the default representation.
_modenum = NUMRATMP$
dim S[1:2]$ dim T[1:3]$
macro solve {
  S[1] = x^2+y^2-1$ S[2] = x-y$
  n = roots_interval(S, REAL, 0, B, x, y)$
  m = roots_numeric(S, REAL, 0, Z, E, F, x, y)$
  T[1] = x^2+y^2+z^2-1$ T[2] = x-y$ T[3] = y-z$
  k = roots_interval(T, REAL, 0, D, x, y, z)$
  coef_tabexp(3 + 2*x*y^2 - 5*x^3*z, C, X, x, y, z)$
  return 0;
};
// 1 when the r x c arrays A and A0 hold equal elements
macro same[A, A0, r, c] {
  for a = 1 to r { for b = 1 to c { if (A[a,b] != A0[a,b]) then { return 0; }; }; };
  return 1;
};
%solve$
n0 = n$ k0 = k$ B0 = B$ Z0 = Z$ D0 = D$ C0 = C$ X0 = X$
n0; k0; B0; D0; afftab(C0); afftab(X0[1]); afftab(X0[2]); afftab(X0[3]);
macro compare {
  t = %same[B, B0, 2, 4] + %same[Z, Z0, 2, 2] + %same[D, D0, 2, 6]$
  for j = 1 to 3 { if (C[j] == C0[j] && X[1][j] == X0[1][j] && X[2][j] == X0[2][j] && X[3][j] == X0[3][j]) then { t = t + 1$ }; };
  if (n == n0 && k == k0 && t == 6) then { "same as the default representation"; } else { "differs"; };
  return 0;
};
"POLP"; _mode = POLP$ %solve$ %compare$
"POLPV"; _mode = POLPV$ %solve$ %compare$
"POLYV"; _mode = POLYV$ %solve$ %compare$
