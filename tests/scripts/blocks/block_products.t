// Products and sums of block series through the element kernels of each
// number kind: every difference with the same computation done before the
// conversion to blocks is 0, computed in the mode POLH.
_info off$
_mode = POLP$
inithomogene(3, 6)$
varhomogene(x, y, z)$
s = (1 + x + y + z)^2$ u = x^3 + y^3$ w = s*u$
homogene(s)$ homogene(u)$ homogene(w)$
_mode = POLH$
s*u - w;
u*s - w;
// compacted: the degree-3 block of u keeps 2 of its 10 elements
_mode = POLP$
_homog_compact = 1$
s = (1 + x + y + z)^2$ u = x^3 + y^3$ w = s*u$
homogene(s)$ homogene(u)$ homogene(w)$
_mode = POLH$
s*u - w;
u*s - w;
_mode = POLP$
_homog_compact = 0$
// a double and a complex block, summed both ways; a product by a complex number
a = x + y$ b = I*x$ c = (1 + I)*x + y$
homogene(a)$ homogene(b)$ homogene(c)$
_mode = POLH$
a + b - c;
b + a - c;
_mode = POLP$
a = x + 2*y$ b = (1 + 2*I)*x + (2 + 4*I)*y$
homogene(a)$ homogene(b)$
_mode = POLH$
a*(1 + 2*I) - b;
// machine rationals, exact
_mode = POLP$
_modenum = NUMRAT$
s = x/2 + y/3$ t = x/5 + y/7$ w = s*t$
homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
t*s - w;
// MPFR blocks of degree 0 beside MPC blocks
_mode = POLP$
_modenum = NUMFPMP$
_modenum_prec = 30$
s = 1 + I*x + y$ w = s^2$
homogene(s)$ homogene(w)$
_mode = POLH$
s*s - w;
