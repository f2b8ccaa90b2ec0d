// A hdal that fails changes nothing: the series keeps its form and value,
// whether it was recursive or already in homogeneous blocks, and the blocks
// converted before the failing one are dropped.
_mode=POLP$
u = z + zb$
varconj((z, zb))$
inithdal(2, 4)$
varhdal(z, zb)$
v = z + z*zb$
hdal(v);
v;
homogene(v)$
hdal(v);
v;
invhomogene(v)$
w = z*zb + y*(z + z*zb)$
w0 = w$
hdal(w);
w;
w - w0;
// a series of one class converts
x1 = z*zb + y*(z*zb)^2$
hdal(x1)$
x1;
// a repeated pair of substvar fails the statement: the target keeps its value
_mode=POLY$
t = y + s$
r = 7$
r = substvar(v, (z, y), (z, s));
r;
r = substvar(3, (z, y), (z, y));
r;
T = [z, 1 + z]$
r = substvar(T, (z, y), (z, y));
r;
r = substvar(r, (z, y), (z, y));
r;
