// Under a cap on the memory of the process, a worker whose thread cannot be
// had is left out: block products and series products run with the workers
// there are, and give the values computed otherwise.
_info off$
_mode = POLP$
inithomogene(4, 16)$
varhomogene(x, y, z, t)$
s = (1 + x + y + z + 2*t)^8$
w = s*s$
homogene(s)$ homogene(w)$
_mode = POLH$
s*s - w;
_mode = POLP$
p = (1 + x + y + z + t)^12$
q = p*p$
_mode = POLY$
p = (1 + x + y + z + t)^12$
p*p - q;
