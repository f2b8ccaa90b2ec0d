// Substitution in block series, homogeneous and d'Alembert: Horner's scheme on
// the coefficients the blocks give for each power, against the same
// substitution in recursive form. Every difference is zero.
_mode = POLP$
_info off$
inithomogene(3, 8)$
varhomogene(x, y, z)$
s = x^2*y + x$
s0 = s$ homogene(s)$
subst(s, x, 2) - (4*y + 2);
subst(s, x, 2) - subst(s0, x, 2);
r = 3 + x*y + 3*x^2*y^2 + 2*x - y*z^3 + 5*x^3*z$
r0 = r$ homogene(r)$
subst(r, y, 1/2) - subst(r0, y, 1/2);
subst(r, z, x + t) - subst(r0, z, x + t);
subst(r, t, 5) - r0;
T = ({t, 2})$
usetronc(T)$
subst(r, z, 1 + t) - subst(r0, z, 1 + t);
usetronc$
reset$
_mode = POLP$
_info off$
u = z1 + z1b + w + wb$
varconj((z1, z1b))$
varconj((w, wb))$
inithdal(4, 8)$
varhdal(z1, z1b, w, wb)$
a = 3*z1*z1b*w + 2*w + 5*w^3*wb^2$
a0 = a$ hdal(a)$
subst(a, w, 2) - subst(a0, w, 2);
subst(a, z1b, 1 + c) - subst(a0, z1b, 1 + c);
"alive";
