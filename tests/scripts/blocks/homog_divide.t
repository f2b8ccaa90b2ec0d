// Block series divided: by a number, the product by its inverse, in both
// block kinds; by zero, error 302; by a series, the power-series division of
// the recursive form, which needs its variables truncated. The conjugate of a
// homogeneous series exchanges the exponents of partners, as that of a
// d'Alembert series does (w is real). Tables built by parallel tasks would report in any order:
// information is off.
_info off$
_mode = POLP$
u = z + zb$
varconj((z, zb))$
inithdal(2, 6)$
varhdal(z, zb)$
s = (1 + z + zb)^2$
t = s$
homogene(s)$
w = 3*z*zb + 1$
w0 = w$
hdal(w)$
v = (2 + 3*i)*z^2*zb$
homogene(v)$
_mode = POLH$
s/2 - s*(1/2);
r = s/4$
invhomogene(r)$
r - t/4;
w/2 - w*(1/2);
q = w/2$
invhdal(q)$
q - w0/2;
c = conj(v)$
invhomogene(c)$
c - (2 - 3*i)*z*zb^2;
conj(w) - w;
_info on$
try { s/0; } catch { };
try { w/0; } catch { };
try { s/(1 + z); } catch { };
_info off$
"alive";
