// Derivatives of block series, homogeneous and d'Alembert, dense and
// compacted, against the derivatives of the same series in recursive form:
// every difference is zero. Degree gaps, a vanishing constant block, a parity
// variable and exponentials outside the blocks are among them.
_affhomog = 1$
_info off$
_mode = POLP$
inithomogene(3, 8)$
varhomogene(x, y, z)$
h = x*y$
homogene(h)$
deriv(h, x);
r = 3 + x*y + 3*x^2*y^2 + 2*x - y*z^3 + 5*x^3*z$
g = x + x^4*y*z + 7*z^6$
p = (1 + x + 2*y + z)^4$
s = r$ homogene(s)$
k = g$ homogene(k)$
q = p$ homogene(q)$
deriv(s, x) - deriv(r, x);
deriv(s, z) - deriv(r, z);
deriv(k, x) - deriv(g, x);
deriv(k, z) - deriv(g, z);
deriv(q, y) - deriv(p, y);
deriv(deriv(q, x), z) - deriv(deriv(p, x), z);
deriv(s, t);
_homog_compact = 1$
kc = g$ homogene(kc)$
deriv(kc, y) - deriv(g, y);
deriv(deriv(kc, x), x) - deriv(deriv(g, x), x);
_homog_compact = 0$
// blocks inside dense polynomials over the other variables, and the
// exponentials of t outside the blocks
E = expi(t, 2, 0)$
_mode = POLH$
m = E*x*y + E^2*x^3 + t*x + t^2*y^2$
deriv(m, x) - (E*y + 3*E^2*x^2 + t + 0*y);
deriv(m, t) - (2*i*E*x*y + 4*i*E^2*x^3 + x + 2*t*y^2);
reset$
_info off$
_mode = POLP$
u = z1 + z1b + w + wb$
varconj((z1, z1b))$
varconj((w, wb))$
inithdal(4, 8)$
varhdal(z1, z1b, w, wb)$
paritehdal(w)$
a = 3*z1*z1b*w + 2*w + 5*w^3*wb^2$
a0 = a$ hdal(a)$
b = 2*z1 + z1^2*z1b + z1^2*z1b*w^2*wb^2$
b0 = b$ hdal(b)$
d = deriv(a, w)$ invhdal(d)$ d - deriv(a0, w);
d = deriv(a, z1)$ invhdal(d)$ d - deriv(a0, z1);
d = deriv(a, wb)$ invhdal(d)$ d - deriv(a0, wb);
d = deriv(deriv(b, z1), z1b)$ invhdal(d)$ d - deriv(deriv(b0, z1), z1b);
deriv(b, t);
"alive";
