// A degree whose coefficients could not exist is refused before anything is
// built; the session goes on. A Bessel order beyond the degree gives zero.
_Exp(x, 2147483647);
_Log(x, 2147483647);
_Tan(x, 2147483647);
_Arcsin(x, 2147483647);
_Arctan(x, 2147483647);
_Sin(x, 2147483647);
_Cos(x, 2147483647);
bin(x, 1/2, 2147483647);
bess(x, 2, 2147483647);
bess(x, 2, -2147483648);
bess(x, -2147483648, 3);
bess(x, -2147483648, 2147483647);
_Exp(x, 3);
