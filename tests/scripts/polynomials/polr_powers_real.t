/* Numeric polynomials meeting the series: a sum of two kinds, the
   exponential and real powers within the truncation, in the modes whose
   leaves are numeric polynomials and in those of series polynomials. Exact
   exponents keep exact coefficients and exact degree tests. */
_modenum = NUMRATMP;
macro sums { u = x/2+x^2$ v = 1-x^2$ w = u+v$ w - (1+x/2); };
macro expo { g = x$ T = ({x,3})$ usetronc(T)$ e = exp(g)$ e - (1+x+x^2/2+x^3/6); usetronc; };
macro roots { p = 1+x$ T1 = ({x,4})$ usetronc(T1)$ r = p^(1/2)$ r - (1+x/2-x^2/8+x^3/16-5*x^4/128); (4+x)^(1/2); usetronc; T2 = ({x,3})$ usetronc(T2)$ (2+x)^(-1); (1+x)^(-1); usetronc; };
macro exact { q = x^49+x^50$ T5 = ({x,3})$ usetronc(T5)$ s = q^(1/49)$ s - (x+x^2/49-24*x^3/2401); usetronc; };
_mode = POLP; %sums; %expo; %roots; %exact;
_mode = POLY; %sums; %expo; %roots; %exact;
_mode = POLPV; %sums; %expo; %roots; %exact;
exp(x);
T3 = ({x,3})$ usetronc(T3)$
(3*x^3)^(1/2);
(1+i*x)^(1/2);
1+1;
usetronc;
(1+x)^(1/2);
_mode = POLYV; %sums; %expo; %roots;
_modenum = NUMDBL;
macro sparse { p = 1+x^2$ T4 = ({x,4})$ usetronc(T4)$ r = p^0.5$ coef_ext(r,(x,4)); r - (1+0.5*x^2-0.125*x^4); coef_ext(exp(p),(x,4)); usetronc; };
_mode = POLP; %sparse;
_mode = POLY; %sparse;
_mode = POLPV; %sparse;
_mode = POLYV; %sparse;
