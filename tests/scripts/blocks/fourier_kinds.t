// Fourier blocks of the interval, GMP and MPFR kinds and their complex forms
// multiply block by block, and give the lowest and highest degree of a
// variable, as the recursive series do.
initcf((x, -2, 2), (y, 0, 2))$
_modenum = NUMDBLINT$
p = 1 + 2*x - x^-1*y$ q = 3 - x*y + 2*x^-1$
convcf(p)*convcf(q);
a = convcf(p)*convcf(q) - convcf(p*q);
b = convcf(I*p)*convcf(q) - convcf(I*p*q);
puismin(convcf(p), x); puismax(convcf(p*q), x); puismin(convcf(p*q), y);
_modenum = NUMRATMP$
p = 1 + 2*x - x^-1*y$ q = 3 - x*y + 2*x^-1$
convcf((1/2 + I)*p)*convcf(q/5);
a = convcf(p/3)*convcf(q) - convcf(p*q/3);
b = convcf((1/2 + I)*p)*convcf(q/5) - convcf((1/2 + I)*p*q/5);
c = convcf(p)*convcf(q) - convcf(p*q);
d = convcf(p)*convcf(q/7) - convcf(p*q/7);
puismin(convcf(p/3), x); puismax(convcf(p*q), x);
_modenum = NUMFPMP$
p = 1 + 2*x - x^-1*y$ q = 3 - x*y + 2*x^-1$
// a quarter is exact in binary: the difference holds no rounding
a = convcf(p/4)*convcf(q) - convcf(p*q/4);
b = convcf(I*p)*convcf(q) - convcf(I*p*q);
puismin(convcf(p/3), x); puismax(convcf(p*q), x);
_modenum = NUMDBL$
"alive";
