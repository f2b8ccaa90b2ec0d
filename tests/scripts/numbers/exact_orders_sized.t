// Series whose exact coefficients grow with the degree (1/k! holds k log k
// bits) are sized before any coefficient is made: a degree whose series no
// memory can hold is error 375 at once, and a small one gives its value.
_info off$
_modenum = NUMRATMP$
a = _Exp(z, 1000000)$
b = bess(y, 9, 1000000)$
c = _Cos(x, 1000000)$
d = _Sin(x, 1000000)$
e = _Tan(x, 1000000)$
f = _Arcsin(x, 10000000)$
_Exp(z, 4) - (1 + z + z^2/2 + z^3/6 + z^4/24);
_Cos(x, 4) - (1 - x^2/2 + x^4/24);
_modenum = NUMDBL$
g = _Exp(z, 100000)$
// a power of blocks whose result's table no memory holds: refused before the
// lower tables are built
_mode = POLP$
inithomogene(4, 3000)$
varhomogene(u, v, s, t)$
_mode = POLH$
h = (u + v)^2999$
(u + v)^3 - (u^3 + 3*u^2*v + 3*u*v^2 + v^3);
