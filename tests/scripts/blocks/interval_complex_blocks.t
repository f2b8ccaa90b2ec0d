// Complex interval blocks: a product, products with real interval blocks, a
// sum and products by numbers equal the same computation done before the
// conversion to blocks (every difference is 0, computed in the mode POLH);
// the coefficient of x^2 in s^2 read from the block product.
_info off$
_modenum = NUMDBLINT$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = (1 + I*x + y)^2$ r = s*s$
t = 2*x - y$ u = 1 + 3*y$ w1 = t*s$ w2 = t*u$ w3 = s + t$ w4 = s*(2 - I)$ w5 = t*(1 + I)$
homogene(s)$ homogene(t)$ homogene(u)$
homogene(w1)$ homogene(w2)$ homogene(w3)$ homogene(w4)$ homogene(w5)$
_mode = POLH$
coef_ext(s*s, (x, 2), (y, 0)) - coef_ext(r, (x, 2), (y, 0));
coef_ext(s*s, (x, 2), (y, 0));
t*s - w1;
s*t - w1;
t*u - w2;
s + t - w3;
s*(2 - I) - w4;
t*(1 + I) - w5;
// the quad interval twin
_mode = POLP$
_modenum = NUMQUADINT$
s = (1 + I*x + y)^2$ t = 2*x - y$ r = s*s$ w1 = t*s$ homogene(s)$ homogene(t)$ homogene(r)$ homogene(w1)$
_mode = POLH$
s*s - r;
t*s - w1;
