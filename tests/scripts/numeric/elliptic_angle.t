// The series of the elliptic motion are in X = exp(iM): X is declared so when
// it does not exist yet, and their calculus in M is that of the mean anomaly.
_modenum = NUMRAT$
SinE(1)$
deriv(X, M);
_SinE;
integ(_SinE, M);
// Kepler's equation E - e sin E = M: dE/dM = a/r, to order 3 in e
SinE(3)$ CosE(3)$ AsR(3)$
T = ({e, 3})$ usetronc(T)$
deriv(_SinE, M) - _CosE*_AsR;
deriv(_CosE, M) + _SinE*_AsR;
usetronc$
deriv(integ(_CosE + e/2, M), M) - (_CosE + e/2);
// X declared first as the same exponential
CleanEllip; reset;
X = expi(l, 1, 0)$
CosE(1)$
deriv(_CosE, l) - i*X*deriv(_CosE, X);
// an X (or M) declared otherwise builds nothing: each case in a fresh session
reset; s = X + 1$
SinE(1)$
_SinE;
reset; X = expi(M, 2, 0)$
CosE(1)$
_CosE;
reset; X = expi(M, 1, 1)$
AsR(1)$
_AsR;
reset; X = 3$
RsA(2)$
_RsA;
_CosE;
reset; M = "anomaly"$
Expiv(1)$
_Expiv;
deriv(X, M);
reset; M = expi(t, 1, 0)$
SinE(1)$
_SinE;
// the order reached is not remembered: once X is right, the series are built
reset; X = 3$
SinE(1)$
delete(X)$ SinE(1)$
_SinE - (-i/2*(X-X^-1) - i*e/4*(X^2-X^-2));
