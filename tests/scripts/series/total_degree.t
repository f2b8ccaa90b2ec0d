// Under a truncation of the total degree, divisions, exp and real powers keep
// the terms a product keeps, no more: each difference with the expansion cut
// by a product is 0.
U = ({(x, y), 3})$ usetronc(U)$
(1 + x + y)^5;
1/(1 - x - y);
1/(1 - x - y) - (1 + (x+y) + (x+y)^2 + (x+y)^3);
exp(x + y);
(1 + x + y)^(1/2);
r = (1 + x + y)^(1/2)$
r*r;
(1 + x + y)^(-1/2)*(1 + x + y)^(1/2);
// three variables: the series' own coefficients (x^2*y*z, x*y*z^2 are past
// the truncation)
usetronc$
V = ({(x, y, z), 2})$ usetronc(V)$
1/(1 - x - y - z);
usetronc$
// a Poisson series: no e^2*s^4 term under ({(e, s), 4})
_modenum = NUMRATMP$
X = expi(l, 1, 0)$
W = ({(e, s), 4})$ usetronc(W)$
P = (1 + e*(X + 1/X)/2 + s^2)^(-1/2)$
coef_ext(P, (e, 2), (s, 4));
coef_ext(P, (e, 2), (s, 2));
P*P*(1 + e*(X + 1/X)/2 + s^2);
usetronc$
// mixed truncations: a group and a variable alone, and groups sharing y
M = ({(x, y), 3}, {z, 2})$ usetronc(M)$
1/(1 - x - y - z) - (1 + (x+y+z) + (x+y+z)^2 + (x+y+z)^3 + (x+y+z)^4 + (x+y+z)^5);
exp(x + y + z)*exp(-x - y - z);
usetronc$
O = ({(x, y), 3}, {(y, z), 2})$ usetronc(O)$
(1 + x + y + z)^(-1/3)*(1 + x + y + z)^(1/3);
1/(1 - y - z);
usetronc$
// a reversion in y keeps the total degree of (y, z): p(r) = y
R = ({x, 6}, {(y, z), 4})$ usetronc(R)$
p = x + z*x^2 + x^3/2 - z^2*x^2/3$
r = reverse(p, y);
subst(p, x, r) - y;
usetronc$
// a dense series divided by a number: no term past the truncation either
_mode = POLP$
d = 1 + x^5 + x*y^4 + y$
usetronc(U)$
d/2;
usetronc$
_mode = POLY$
// no series in x and y is the inverse of x + y
usetronc(U)$
try { 1/(x + y); } catch { "refused"; };
try { (x + y)^(-1/2); } catch { "refused"; };
"alive";
