// The products of the tangent's series grow with the square of the degree: a
// degree past what finishes in minutes is refused up front in every numeric
// mode; below it the series is built. Multiprecision coefficients hold the
// precision each: a degree whose coefficients no memory holds is refused too.
_modenum = NUMFPMP$
_Tan(z, 65536);
_Tan(z, 32770);
_modenum = NUMDBL$
_Tan(z, 65536);
_modenum = NUMQUAD$
_Tan(z, 65536);
_modenum = NUMDBLINT$
_Tan(z, 65536);
_modenum = NUMRAT$
_Tan(z, 65536);
_modenum = NUMRATMP$
_Tan(z, 65536);
_Tan(x, 7);
_modenum = NUMFPMP$
_modenum_prec = 100000$
_Exp(x, 1000000);
_modenum_prec = 20$
_Exp(x, 3);
"alive";
