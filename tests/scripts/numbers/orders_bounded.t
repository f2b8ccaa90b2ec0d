// Orders and indices from a script that would build more than can be held or
// run without end are refused before any work; the session goes on.
// the elliptic series hold about n*n terms at order n
SinE(2147483647);
RsAExpiv(1000000);
Expiv(1001);
// a refused order leaves what was built as it was
SinE(2)$
SinE(1001);
_SinE - (-i/2*(X-X^-1) - i*e/4*(X^2-X^-2) + i*e^2*(1/16*(X-X^-1) - 3/16*(X^3-X^-3)));
// order 10 is built, and agrees with order 2 up to e^2
_modenum = NUMRAT$
RsAExpiv(2)$
r2 = _RsAExpiv$
CleanEllip;
RsAExpiv(10)$
T = ({e, 2})$
usetronc(T)$
r10 = _RsAExpiv*1$
usetronc$
r10 - r2;
_modenum = NUMDBL$
// a negative index of lapphi counts by its size
s = lapphi(0.5, -2147483648, 1, 2);
s = lapphi(0.5, 2147483647, 1, 2);
