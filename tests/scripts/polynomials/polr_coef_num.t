// Values of series whose leaves are numeric polynomials, dense and sparse,
// exact and in doubles, at values of their variable; an unvalued variable
// stays. The same series in the recursive form give the same values: each
// difference is zero.
_mode=POLPV$ _modenum=NUMRATMP$
coef_num(1+2*x+3*x^2, (x,2));
coef_num(x^3+x^7, (x,1/2));
coef_num(1+x, (y,2)) - (1+x);
coef_num(5+x^4, (x,0));
_modenum=NUMDBL$
coef_num(2+3*x, (x,2));
coef_num(x+x^2, (x,2));
coef_num(2+3*x, (x,I));
_mode=POLYV$
coef_num(1+2*x+3*x^2, (x,2));
coef_num(x^3+x^7, (x,0.5));
_modenum=NUMRATMP$ coef_num(x^3+x^7, (x,1/2));
// the recursive forms
_mode=POLY$ p=coef_num(x^3+x^7+1/3, (x,2/3))$
_mode=POLPV$ coef_num(x^3+x^7+1/3, (x,2/3)) - p;
_mode=POLYV$ coef_num(x^3+x^7+1/3, (x,2/3)) - p;
