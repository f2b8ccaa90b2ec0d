// A block series that the sparse mode cannot read (y is not one of the
// block's variables): the assignment reading it fails with a numbered error,
// the copy made for the reading is freed, and the session and the series
// read live on.
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y0)$
u = (2 + x - y)^3$
homogene(u)$
_mode = POLY$
w = u$
_mode = POLP$
v = u$
invhomogene(v)$
v - (2 + x - y)^3;
"alive";
