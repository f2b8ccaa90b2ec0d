// Harmonics of an exponential multiplied by the elements of an array: each
// term takes the element at its exponent of E minus that of E's conjugate;
// harmonics outside the array vanish, and a value without E takes T[0].
E=expi(t,1,0)$ u=Eb$ varconj((E, Eb))$
dim T[-1:1]$ T[-1]=a$ T[0]=b$ T[1]=c$
angmul(3+2*E+5*Eb, E, T) - (3*b+2*c*E+5*a*Eb);
angmul(E^2*Eb^2*z, E, T) - E^2*Eb^2*z*b;
angmul(E^2+z, E, T) - b*z;
angmul(7, E, T) - 7*b;
// a named series stays as it was
s=3+2*E+5*Eb$ angmul(s, E, T)$ s - (3+2*E+5*Eb);
_mode=POLP$ angmul(3+2*E+5*Eb+E*z, E, T) - (3*b+2*c*E+5*a*Eb+c*E*z);
_mode=POLY$
// two dimensions, no array, a denominator holding the conjugate
dim U[1:2,1:2]$
try { angmul(E, E, U); } catch { };
try { angmul(E, E, 3); } catch { };
fracvar(w)$ fracvar(Eb)$
try { angmul((E+1)/(1+Eb), E, T); } catch { };
angmul((E+1)/(1+w), E, T);
