// Integration of block series over an angle through the exponentials that
// depend on it, exactly in GMP rationals: E*G has frequency 3i, E frequency i.
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
E = expi(lam, 1, 0)$
G = expi(lam, 2, 0)$
varhomogene(E, G)$
s = E*G + 5*E$
homogene(s)$
_mode = POLH$
integ(s, lam);
