// Series into d'Alembert blocks and back: one class per series (449
// otherwise), the values unchanged; printing and the sparse mode expand them.
_affhomog = 1$
_mode=POLP$
u = z + zb$
varconj((z, zb))$
inithdal(2, 4)$
varhdal(z, zb)$
s = z*zb + (z*zb)^2$
t = s$
hdal(s)$
s;
try { s - t; } catch { };
v = z + z*zb$
try { hdal(v); } catch { };
v;
invhdal(s)$
try { s - t; } catch { };
w = 3*z^2*zb$
hdal(w)$
w;
_mode=POLY$
w - 3*z^2*zb;
try { invhdal(y); } catch { };
"alive";
