// Integration of block series over an angle through the exponentials that
// depend on it, exactly in GMP rationals: E^4*Eb has frequency 3i, E
// frequency i.
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 5)$
E = expi(lam, 1, 0)$
u = Eb$ varconj((E, Eb))$
varhomogene(E, Eb)$
s = E^4*Eb + 5*E$
homogene(s)$
_mode = POLH$
integ(s, lam);
