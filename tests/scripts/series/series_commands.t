// Reversion, eps rewriting, substitution, derivation, Euclidean division and
// lowest and highest powers as commands, in both representations of series.
T = ({x, 4});
usetronc(T);
reverse(x + x^2, y);
reverse(2*x + 2*x^2, y);
reverse(1 + x, y);
_mode = POLP$
h = reverse(x + x^2, y)$
_mode = POLY$
h;
usetronc;
reverse(x + x^2, y);
// numbers rewritten by powers of eps and folded back
s = sereps(0.05*x + 0.003*y + 5, eps, 0.1);
invsereps(s, eps, 0.1);
sereps(2*x, eps, 1);
sereps(2*x, eps, -1);
sereps(2*x, eps, 1.0000001);
invsereps(2*x, eps, 2);
// substitution for a variable, for a series equal to it, and refusals
s = (1+x)^2;
subst(s, x, y);
subst(s, x, 1 + z);
u = 1*x;
subst(s, u, y);
subst(s, 2*x, 1);
subst((1+x)^2, 2*x, 1);
subst(s, 2, y);
_mode = POLP$
p = subst(s, x, y - 1)$
_mode = POLY$
p;
// derivatives, in both representations; a number has none
s = (1+x)^3*(2-y) + 1/x^2$
deriv(s, x);
deriv(s, y);
deriv(s, z);
deriv(3, x);
// a series equal to a variable stands for it where a variable is expected
deriv(s, u);
w = 2*x$
deriv(s, w);
_mode = POLP$
d = deriv(deriv(s, x), y)$
_mode = POLY$
d;
// Euclidean division, quotient and remainder into two names
div(x^3 + 1, x + 1, q, r);
q;
r;
div(x + 1, x^2, q, r);
q;
r;
s = (1+x)^2*(3+y)$
div(s, 2, q, r);
q;
r;
div(3, s, q, r);
q;
r;
div(s, 0, q, r);
_mode = POLP$
div(x^2*y + 2*x + y^2, x + y, q, r);
_mode = POLY$
q;
r;
// lowest and highest powers of a variable
s = (1+x)^3*(2-y) + 1/x^2$
puismin(s, x);
puismax(s, x);
puismax(s, y);
puismin(s, z);
puismax(3, x);
_mode = POLP$
puismin(x^4 + x^7, x);
_mode = POLY$
