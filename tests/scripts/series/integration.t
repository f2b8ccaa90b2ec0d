// Antiderivatives: explicit powers, exponentials of the variable divided by
// their frequency, secular terms multiplied by the variable, products of both
// by parts, constants and series free of the variable; what is refused leaves
// the series as it was. Each difference with the expected result is zero.
integ(3*x^2 + 2*x, x) - (x^3 + x^2);
integ(5, x) - 5*x;
integ(3, x) - 3*x;
integ(y, x) - x*y;
integ(x^-2 + x^-3, x) - (-x^-1 - x^-2/2);
// F is the conjugate of E; G has a phase and a frequency incommensurable with
// theirs
E = expi(x, 1, 0)$
u0 = F$ varconj((E, F))$
G = expi(x, 2^(1/2), 1)$
integ(x*E, x) - (-i*x*E + E);
integ(E^3, x) - E^3/(3*i);
integ(G^-2*y, x) - G^-2*y/(-2*2^(1/2)*i);
// a secular term, plain and in the integration by parts
integ(E*F, x) - x*E*F;
integ(x*E*F, x) - x^2/2*E*F;
integ(x^2*E*F + x*E, x) - (x^3/3*E*F - i*x*E + E);
integ(x^2*E + x + E^2*y, x) - (-i*x^2*E + 2*x*E + 2*i*E + x^2/2 - i/2*E^2*y);
// a frequency of at most 1e-20 counts as none (K on an angle of its own: it
// would be H^100)
H = expi(x, 1e-21, 0)$
K = expi(xk, 1e-19, 0)$
integ(H, x) - x*H;
integ(K, xk) - K/(i*1e-19);
// derivation gives each series back
s = 3*x^3*E^2 - x*G + 5*y*F^3 + 7$
deriv(integ(s, x), x) - s;
// refused: the series stays as it was
u = 1/x + x$
try { integ(u, x); } catch { };
try { integ(x^-2*E, x); } catch { };
S = 1 + x^2$ make_link((V, S))$
_link on$
try { integ(V^2, x); } catch { };
_link off$
integ(V^2, x) - x*V^2;
u - (1/x + x);
// exact numbers
_modenum = NUMRATMP$
integ(x^3/3 + 2/5*x, x) - (x^4/12 + x^2/5);
integ(x*E, x) - (-i*x*E + E);
_modenum = NUMDBL$
// the dense form
_mode = POLP$
integ(3*x^2 + 2*x, x) - (x^3 + x^2);
integ(x^2*E + x + E^2*y, x) - (-i*x^2*E + 2*x*E + 2*i*E + x^2/2 - i/2*E^2*y);
integ(x*E*F, x) - x^2/2*E*F;
// block series: in a block variable, and in another variable
_info off$
inithomogene(2, 6)$
varhomogene(z, w)$
b = 3*z*w + z^2 + 7$ b0 = b$ homogene(b)$
c = integ(b, z)$
c - (3/2*z^2*w + z^3/3 + 7*z);
deriv(c, z) - b0;
integ(b, t) - t*b0;
Ez = expi(z, 1, 0)$
_info on$
try { integ(b*Ez, z); } catch { };
_info off$
_mode = POLH$
m = t*z*w + t^2*z + 3$
integ(m, z) - (t*z^2*w/2 + t^2*z^2/2 + 3*z);
integ(m, t) - (t^2/2*z*w + t^3/3*z + 3*t);
"alive";
