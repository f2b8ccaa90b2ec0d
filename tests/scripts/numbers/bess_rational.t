// Bessel series in the machine rational mode: the powers of 2 and the
// factorials go through the overflow-checked products, exact while they fit
// and in doubles past them, never through a power cell of the rational kinds.
_modenum = NUMRAT$
bess(x, 2, 4);
bess(x, -3, 5);
bess(x, 40, 42);
bess(x, 70, 71);
_modenum = NUMDBL$
z = 1$
z;
