// Fractions whose parts are block series: a block series divided by a
// fraction (the division must not come back to the blocks' own cell), and
// derivatives by the quotient rule with respect to a block variable and to an
// angle that a block variable depends on.
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
E = expi(lam, 3, 0)$
varhomogene(E, x)$
fracvar(z)$
s = E^2*x + x^2$
homogene(s)$
f = s/(1 + z);
f*(1 + z) - s;
deriv(f, lam);
deriv(f, x);
g = 1/(z + s);
deriv(g, lam);
deriv(g, x);
