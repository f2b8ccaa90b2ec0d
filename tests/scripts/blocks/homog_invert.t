// Block series back to recursive form: invhomogene gives the series it
// started from, dense or compacted, in the mode in force; sums in the sparse
// mode see the blocks through the same expansion.
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = (1 + x + y)^2$
homogene(s)$
t = s$
invhomogene(t)$
t - (1 + x + y)^2;
t;
_homog_compact = 1$
u = (2 + x - y)^3$
homogene(u)$
v = u$
invhomogene(v)$
v - (2 + x - y)^3;
_mode = POLY$
w = u$
invhomogene(w)$
w - (2 + x - y)^3;
s + x - (1 + x + y)^2 - x;
invhomogene(t)$
t - (1 + x + y)^2;
try { invhomogene(y); } catch { };
"alive";
