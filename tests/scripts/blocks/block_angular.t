// Derivatives and antiderivatives of block series whose block variables are
// exponentials of an angle t, against the same series in recursive form:
// every difference is zero. Secular monomials (E·F has no frequency) become
// t times themselves; t outside the blocks integrates by parts, the split
// taking the blocks' angle-free monomials; compacted blocks give the same.
_affhomog = 1$
_mode = POLP$
_info off$
E = expi(t, 1, 0)$
u0 = F$ varconj((E, F))$
inithomogene(3, 6)$
varhomogene(x, E, F)$
r = 3*x*E + E^2*F + 5*x^2 + x*E*F + 7$
s = r$ homogene(s)$
deriv(s, t) - deriv(r, t);
integ(s, t) - integ(r, t);
deriv(integ(s, t), t) - r;
u = t*r + t^2*x*E$
v = t*s + t^2*x*E$
integ(v, t) - integ(u, t);
deriv(integ(v, t), t) - u;
_homog_compact = 1$
k = x*E*F + x^5*E + 2*F$ k0 = k$ homogene(k)$
deriv(k, t) - deriv(k0, t);
integ(k, t) - integ(k0, t);
_homog_compact = 0$
// the blocks' own variable, and one the blocks do not hold
p = x$ homogene(p)$
integ(p, x);
integ(s, x) - integ(r, x);
integ(s, y) - y*r;
"alive";
