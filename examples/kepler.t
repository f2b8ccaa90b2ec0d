// Kepler's equation E - e sin E = M by Newton's method, for e = 0.1, M = 1.
e0 = 0.1$ M0 = 1$
E0 = M0$
for j = 1 to 6 { E0 = E0 - (E0 - e0*sin(E0) - M0)/(1 - e0*cos(E0))$ };
E0;
// r/a = 1 - e cos E from the elliptic series to order 8 in e, whose
// harmonics are powers of X = exp(i M): the two agree to about e^9.
RsA(8)$
v = subst(subst(_RsA, e, e0), X, cos(M0) + i*sin(M0))$
msg("r/a %.12f  from the series %.12f\n", 1 - e0*cos(E0), real(v));
// The series exactly, its terms in e^3 and e^8 by cosines of multiples of M.
_modenum = NUMRATMP$
CleanEllip;
RsA(8)$
_affdist = 3$
coef_ext(_RsA, (e, 3));
coef_ext(_RsA, (e, 8));
