// coef_tabexp and invcoef_tabexp: a series as arrays of coefficients and of
// exponent vectors, rows in the series' own order, and back.
s = 3 + 5*x^2*y + x^3$
coef_tabexp(s, C, E, x, y)$
size(C);
C[2];
v = E[1]$
v[1]; v[2]; v[3];
v = E[2]$
v[2];
invcoef_tabexp(C, E, x, y) - s;
coef_tabexp(s, C, E, x)$
size(C);
C[2];
v = E[1]$
v[3];
invcoef_tabexp(C, E, x) - s;
coef_tabexp(s, C, E, w)$
size(C);
C[1] - s;
E[1];
coef_tabexp(s, C, E, x, w)$
E[2];
coef_tabexp(7, C, E, x)$
C[1];
s;
coef_tabexp(s, C, E, x, x);
coef_tabexp(s, C, C, x, y);
// the inverse refuses arrays that do not fit the variables
invcoef_tabexp(C, E, x, y);
coef_tabexp(s, C, E, x, y)$
invcoef_tabexp(C, E, x, y, z);
E2 = E$
// powers read from a vector of doubles are truncated; a power that is not a
// finite 32-bit number is refused
v = vnumR(0, 2)$
v[2] = 2.7$
E2[1] = v$
E2[1];
invcoef_tabexp(C, E2, x, y);
E2[1] = log(vnumR(0, 2))$
invcoef_tabexp(C, E2, x, y);
v[2] = 3e9$
E2[1] = v$
invcoef_tabexp(C, E2, x, y);
_mode = POLP$
coef_tabexp(s, C, E, y)$
size(C);
invcoef_tabexp(C, E, y) - s;
"alive";
