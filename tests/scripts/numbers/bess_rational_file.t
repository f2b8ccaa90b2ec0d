// Bessel series in the machine rational mode, as a script file.
_modenum = NUMRAT$
bess(x, -3, 5);
bess(x, 70, 71);
z = 1$
z;
