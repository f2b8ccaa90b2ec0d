// Derivatives of homogeneous block series against the same derivatives taken
// by hand: dense and compacted blocks, degree 255 read through the 16-bit
// exponent table into the 8-bit one below it, machine rationals whose
// coefficients lose a common factor.
_info off$
_mode = POLP$
inithomogene(2, 300)$
varhomogene(x, y)$
s = (1 + x + y)^5$
homogene(s)$
_mode = POLH$
deriv(s, x) - 5*(1 + x + y)^4;
_mode = POLP$
_homog_compact = 1$
c = x^5 + y^5 + 3*x^2*y^3$
homogene(c)$
deriv(c, x) - (5*x^4 + 6*x*y^3);
deriv(c, y) - (5*y^4 + 9*x^2*y^2);
_homog_compact = 0$
h = x^255$
homogene(h)$
deriv(h, x) - 255*x^254;
deriv(h, y);
_modenum = NUMRAT$
q = 3/4*x^2$
homogene(q)$
deriv(q, x) - 3/2*x;
