// The series of the elliptic motion, built by their commands and remembered
// by the order they were built to.
// a statement that fails leaves its order unremembered: the next call rebuilds
e = "s"$
CosE(1);
_CosE;
delete(e)$
CosE(1)$
_CosE - (-e/2 + (X+X^-1)/2 + e/4*(X^2+X^-2));
// r/a to order 1 from cos E to order 0
CleanEllip;
RsA(1)$
_RsA - (1 - e*(X+X^-1)/2);
RsA(0)$
_RsA;
CleanEllip;
CosE(2)$
_CosE - (-e/2 + (1/2-3/16*e^2)*(X+X^-1) + e/4*(X^2+X^-2) + 3/16*e^2*(X^3+X^-3));
// the same order or a lower one runs no statement; a higher one rebuilds
_CosE = 5$
CosE(2)$ CosE(1)$
_CosE;
CosE(3)$
_CosE - (-e/2 + (1/2-3/16*e^2)*(X+X^-1) + (e/4-e^3/6)*(X^2+X^-2) + 3/16*e^2*(X^3+X^-3) + e^3/6*(X^4+X^-4));
// deleting one series forgets the orders of all ten
SinE(1)$
_SinE = 7$
delete(_CosE)$
SinE(1)$
_SinE - (-i/2*(X-X^-1) - i*e/4*(X^2-X^-2));
// a truncation of the user's does not cut the series
T = ({e, 1})$
usetronc(T)$
CosE(2)$
usetronc$
_CosE - (-e/2 + (1/2-3/16*e^2)*(X+X^-1) + e/4*(X^2+X^-2) + 3/16*e^2*(X^3+X^-3));
// the products, to order 2 in e
Expiv(2)$ Sinv(2)$ Cosv(2)$
_Expiv - (X + e*(X^2-1) + e^2*(9/8*X^3 - X - 1/8*X^-1));
_Sinv - (-i/2*((X-X^-1) + e*(X^2-X^-2) + e^2*(9/8*(X^3-X^-3) - 7/8*(X-X^-1))));
_Cosv - ((X+X^-1)/2 + e*((X^2+X^-2)/2 - 1) + e^2*9/16*(X^3+X^-3-X-X^-1));
_AsR - (1 + e/2*(X+X^-1) + e^2/2*(X^2+X^-2));
// CleanEllip and reset delete the series and forget their orders
CleanEllip;
_RsA;
CosE(1)$ _CosE = 5$ reset;
_CosE;
_CosE = 5$ CosE(1)$
_CosE - (-e/2 + (X+X^-1)/2 + e/4*(X^2+X^-2));
