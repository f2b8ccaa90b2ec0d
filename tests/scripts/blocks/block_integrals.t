// Integrals of block series in a homogeneous variable: GMP-integer blocks
// integrate into GMP-rational ones (compared in recursive form), degree 254
// integrates through the 8-bit table into the 16-bit one, a variable outside
// the blocks multiplies the series, and MPFR blocks keep the context's
// precision (30 digits here).
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 300)$
varhomogene(x, y)$
s = 3*x^2 + 2*x*y$
homogene(s)$
u = x^254$
homogene(u)$
_mode = POLH$
r = integ(s, x)$
invhomogene(r)$
r - (x^3 + x^2*y);
r = integ(s, y)$
invhomogene(r)$
r - (3*x^2*y + x*y^2);
integ(u, x);
r = integ(s, t)$
invhomogene(r)$
r - t*(3*x^2 + 2*x*y);
reset$
_affhomog = 1$
_info off$
_modenum = NUMFPMP$
_modenum_prec = 30$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = x^2$
homogene(s)$
r = integ(s, x)$
r;
r - x^3/3;
