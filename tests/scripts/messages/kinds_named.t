// Messages name the kinds of values as the user calls them, the word typed and
// what to write instead; a value that names nothing the word can use is refused.
subst(x^2, 2, x);
v = vnumR[1:3]$ (1 + x) - v;
_modenum = NUMRATMP$ u = Mod(x^2 + 1, 5)$
Mod(u, 5);
Mod(u, 7);
b = Mod(x^(-1) + x, 7)$ gcd(b, Mod(x + 1, 7));
N = [1, 2 : 3, 4]$ V = [1, 2, 3]$ N*V;
msg("[%d %d]\n", 3);
msg("[%d]\n", 3, 4);
msg("[%d %s]\n", 3, "ok");
if (1 == 1) then { a = 1$ } b = 2$
E = expi(t, 1, 0)$ p = 1 + 3*E + x*E^2$ coef_ang(p, (t, 2));
coef_ang(p, (E, 2));
{x, y};
s = qq + pp$ canonvar((qq, pp))$ {x, y};
{qq^2*pp, qq};
A = integnum(0, 0.3, 0.1, 1e-10, 0.1, 0.01, REAL, (y, 1, 0))$ size(A[1]);
