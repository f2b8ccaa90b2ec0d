// d'Alembert series add and multiply within their classes: the results expand
// to what the recursive forms give; sums across classes (445), a number added
// outside the class (0, 0) (448) and a homogeneous series times a d'Alembert
// one (471) fail with their numbers. Products after a new declaration build
// their tables again; under a truncation of VHOMOG they keep the total degrees
// it allows. Tables built by parallel tasks would report in any
// order: information is off.
_info off$
_mode = POLP$
u = z + zb + w + wb$
varconj((z, zb))$
varconj((w, wb))$
inithdal(4, 6)$
varhdal(z, zb, w, wb)$
s = 3 + z*zb + w*wb$
a = z^2*w$
b = zb*wb^2$
s0 = s$ a0 = a$ b0 = b$
hdal(s)$ hdal(a)$ hdal(b)$
p = s*s + a*b - 2*s$
invhdal(p)$
p - (s0*s0 + a0*b0 - 2*s0);
_info on$
try { s + a; } catch { };
try { a + 1; } catch { };
_info off$
q = a*s$
invhdal(q)$
q - a0*s0;
inithdal(4, 6)$
varhdal(z, zb, w, wb)$
r = z*zb + 1$
hdal(r)$
r2 = r*r$
invhdal(r2)$
r2 - (z*zb + 1)^2;
T = ({VHOMOG, 4})$
usetronc(T)$
r3 = r*r*r + 2*r$
usetronc$
invhdal(r3)$
r3;
inithomogene(4, 6)$
varhomogene(z, zb, w, wb)$
h = z + zb$
homogene(h)$
_info on$
try { h*a; } catch { };
try { a*h; } catch { };
"alive";
