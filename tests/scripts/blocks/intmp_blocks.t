// GMP-integer blocks copied into the machine-rational mode: an integer past 64
// bits turns the whole block into doubles (2^70 prints as a double, y keeps
// coefficient 1), a block that fits becomes machine rationals.
_affhomog = 1$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = 2^70*x + y$
homogene(s)$
f = 3*x + 5*y$
homogene(f)$
_modenum = NUMRAT$
t = s$
t;
g = f$
g/3;
