// The mode POLH: series computed in homogeneous blocks give what the
// recursive forms give (dense blocks multiply without an address table);
// what blocks cannot do yet fails with a number. Tables built by parallel
// tasks would report in any order: information is off for them.
_affhomog = 1$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = (1 + x + y)^2$
u = x - y$
w = (1 + x + y)^2*(x - y)$
homogene(s)$
homogene(u)$
homogene(w)$
_mode = POLH$
_mode;
v = u*u$
_info off$
s*u - w;
u*s - w;
s + u - (1 + x + y)^2 - (x - y);
3*s - s - s - s;
s*t;
_info on$
try { s/u; } catch { };
// a substitution for a variable the blocks do not hold gives them back; one
// for a block variable needs the blocks' coefficient extraction
s2 = subst(s, t, 2)$
s2 - s;
try { subst(s, x, 2); } catch { };
s - (1 + x + y)^2;
_mode = POLY$
s*u - w;
"alive";
