// Exact algebra needs exact coefficients: the mode NUMRATMP.
_modenum = NUMRATMP$
p = x^6 - 1$
q = x^4 + x^3 - x - 1$
// the factors and their multiplicities, by degree
coef_factor(p*q, F, E)$
for j = 1 to size(F, 1) { F[j]; E[j]; };
gcd(p, q);
resultant(x^2 - 2, x^3 - x - 3, x);
m = [2, -1, 0 : -1, 2, -1 : 0, -1, 2]$
det(m);
// complex roots, each with a radius that holds the exact root
n = roots_numeric(x^4 + 1, COMPLEX, 0, Z, R, G);
for j = 1 to n { msg("%+.15f %+.15f i\n", real(Z[j]), imag(Z[j])); };
if (max(R) < 1e-14) then { "every radius is below 1e-14"; };
// a system of two equations: the unit circle and the line x = 2y, each
// solution in a box of width below 1e-15
dim S[1:2]$ S[1] = x^2 + y^2 - 1$ S[2] = x - 2*y$
n = roots_numeric(S, REAL, 0, Z, R, G, x, y);
for j = 1 to n { msg("x = %+.15f  y = %+.15f\n", Z[j, 1], Z[j, 2]); };
