// Values of series at given values of some of their variables: numbers when
// every variable has a value, series in the others otherwise; values through
// conjugates, through the angle of an exponential and through links; the
// refused lists give their numbers. Each difference is zero.
coef_num(3*x^2 + x*y, (x, 2), (y, 1));
coef_num(x*y + x, (x, 2)) - (2*y + 2);
coef_num(x^-2 + x, (x, 2));
coef_num(5, (x, 2));
try { coef_num(x, (x, 1), (x, 2)); } catch { };
try { coef_num(x, (x, y)); } catch { };
E = expi(t, 1, 0)$
coef_num(E, (t, 0));
coef_num(E^2 + 3*E, (t, 1)) - (coef_num(E, (t, 1))^2 + 3*coef_num(E, (t, 1)));
s = 1 + x + x^2*y + y^3*t$
coef_num(s, (y, 2)) - subst(s, y, 2);
coef_num(s, (x, 3), (t, -1)) - subst(subst(s, x, 3), t, -1);
u = z + zb$ varconj((z, zb))$
coef_num(z + 2*zb, (zb, 1+i)) - (3 + i);
try { coef_num(z + zb, (z, 1), (zb, 1)); } catch { };
// a linked variable with no value takes its series' value at the values
S = 1 + x^2$ make_link((V, S))$
coef_num(V^2*y, (x, 2)) - 25*y;
_link on$
try { coef_num(V + x, (x, 2), (V, 1)); } catch { };
_link off$
coef_num(V + x, (V, 1), (y, 2)) - (1 + x);
// exact numbers
_modenum = NUMRATMP$
coef_num(x^3/3 - y/7, (x, 1/2), (y, 3));
_modenum = NUMDBL$
// the dense form keeps its form for the variables left
_mode = POLP$
coef_num(3*x^2 + x*y + x^-1, (x, 2)) - (12 + 2*y + 1/2);
coef_num(3*x^2*y + x*y^2, (y, 2)) - (6*x^2 + 4*x);
// block series against the same series in recursive form
_info off$
inithomogene(2, 6)$
varhomogene(a, b)$
h = 3*a*b + a^2 + 7 + b^3$ h0 = h$ homogene(h)$
coef_num(h, (a, 2), (b, 3)) - coef_num(h0, (a, 2), (b, 3));
coef_num(h, (a, 2)) - coef_num(h0, (a, 2));
coef_num(h, (b, 1/2)) - coef_num(h0, (b, 1/2));
_homog_compact = 1$
k = a^5 + 2*b^6$ k0 = k$ homogene(k)$
coef_num(k, (b, 2)) - coef_num(k0, (b, 2));
_homog_compact = 0$
_mode = POLH$
m = t*a*b + t^2*a + 3$
coef_num(m, (t, 2), (a, 1)) - (2*b + 4 + 3);
"alive";
