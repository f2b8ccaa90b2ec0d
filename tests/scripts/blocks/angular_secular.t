// Integration over an angle in doubles: the quotients by the frequencies, the
// derivative of the integral, and a monomial of an exponential and its inverse
// (frequency 0) multiplied by the angle.
_info off$
_mode = POLP$
inithomogene(2, 4)$
E = expi(lam, 1, 0)$
u = Eb$ varconj((E, Eb))$
varhomogene(E, Eb)$
s = E^3*Eb + 5*E$
homogene(s)$
t = E*Eb + 2*E^2*Eb$
homogene(t)$
_mode = POLH$
integ(s, lam) - (-i/2*E^3*Eb - 5*i*E);
deriv(integ(s, lam), lam) - s;
integ(t, lam) - (lam*E*Eb - 2*i*E^2*Eb);
