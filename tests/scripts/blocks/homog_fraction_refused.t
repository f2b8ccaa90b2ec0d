// A series whose numbers under the block variables are rational fractions
// cannot become blocks: the conversion is refused, the series stays as it was
// and the session goes on with blocks of numbers.
_info off$
_mode = POLP$
inithomogene(2, 5)$
varhomogene(a, b)$
fracvar(x)$
h = 7 + a*b/(x+1)$
homogene(h)$
h;
g = 7 + a*b$
homogene(g)$
g*h;
"alive";
