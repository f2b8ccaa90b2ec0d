// A d'Alembert block series divided by a fraction, and its derivative with
// respect to a block variable by the quotient rule.
_info off$
_mode = POLP$
u = z1 + z1b + w + wb$
varconj((z1, z1b))$
varconj((w, wb))$
inithdal(4, 8)$
varhdal(z1, z1b, w, wb)$
paritehdal(w)$
fracvar(q)$
a = 3*z1*z1b*w + 2*w + 5*w^3*wb^2$
hdal(a)$
f = a/(1 + q)$
f*(1 + q) - a;
deriv(f, w)*(1 + q) - deriv(a, w);
