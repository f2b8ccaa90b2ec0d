// Derivation of a block series over an angle through the exponential that
// depends on it, exactly: E^2*x gets 6i, x^2 derives to 0 and is removed.
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
E = expi(lam, 3, 0)$
varhomogene(E, x)$
s = E^2*x + x^2$
homogene(s)$
_mode = POLH$
deriv(s, lam);
