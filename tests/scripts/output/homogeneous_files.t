// A formatted file holds the expanded terms: read in a session without the
// homogeneous variables the series is recursive, with them it is in blocks.
q = loadf_filename("h")$
stat(q);
_mode = POLP$
inithomogene(2, 6)$
varhomogene(a, b)$
_mode = POLH$
r = loadf_filename("h")$
stat(r);
q - r;
