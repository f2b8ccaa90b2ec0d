// Poisson series: polynomials in the eccentricities e1, e2 and the
// inclination s whose coefficients are sums of exponentials of four angles.
// The truncation keeps the terms of total degree 3 at most in e1, e2, s.
_modenum = NUMRATMP$
T = ({(e1, e2, s), 3})$
usetronc(T)$
X1 = expi(l1, 1, 0)$
X2 = expi(l2, 1, 0)$
X3 = expi(g1, 1, 0)$
X4 = expi(g2, 1, 0)$
P = 1 + e1*(X1 + 1/X1)/2 + e2*(X2*X3 + 1/(X2*X3))/2 + s^2*(X4 - 1/X4)$
Q = P*P$
R = P^3$
// the power and the product agree
R - Q*P;
// the coefficient of e1*e2, and of e1*s^2
coef_ext(R, (e1, 1), (e2, 1), (s, 0));
coef_ext(R, (e1, 1), (e2, 0), (s, 2));
// degree 4 is gone
coef_ext(R, (e1, 2), (e2, 0), (s, 2));
