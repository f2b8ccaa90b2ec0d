// After fracvar(x), what a word gives from x is in the session's x: it
// combines with every value built from x, and no monomial holds x twice.
// The statements are those of a user who met the faults, each then tested
// against 0; the words that cannot take what they are given say why.
_modenum = NUMRATMP$
fracvar(x)$ div(x^3 + 1, x + 1, Q, R)$ Q - (x^2 - x + 1);
Q*(x + 1) - (x^3 + 1);
3*integ(x^2, x) - x^3;
coef_factor(x^2 - 1, F, E)$ F[1] - (x - 1);
typeof(gcd(x^2 - 1, x^2 + 2*x + 1));
fracvar(x)$ c = subst(x + y, x, y)$ c - 2*y;
subst(x*y + x^2, x, y);
"each difference is 0 as a comparison too";
G = gcd(x^2 - 1, x^2 + 2*x + 1)$
dim D[1:5]$ D[1] = Q - (x^2 - x + 1)$ D[2] = Q*(x + 1) - (x^3 + 1)$ D[3] = 3*integ(x^2, x) - x^3$
D[4] = F[1] - (x - 1)$ D[5] = G - (x + 1)$
for k = 1 to 5 { if (D[k] == 0) then { "zero"; } else { "not zero"; }; };
if (c - 2*y == 0) then { "zero"; } else { "not zero"; };
"below a level in y: derivatives, integrals, brackets, gcds and values";
p = x^2*y + 3*x + y^2$
deriv(p, x) - (2*x*y + 3);
integ(p, x) - (x^3*y/3 + 3*x^2/2 + x*y^2);
canonvar((x, y))$ {p, y} - (2*x*y + 3);
gcd(x^2*y - y, x*y + y) - (x*y + y);
resultant(x^2*y - 1, x - y, y) - (x^3 - 1);
coef_num(p, (x, 2), (y, 3)); coef_num(p, (y, 3)) - (3*x^2 + 3*x + 9);
afftab(evalnum(p, REAL, (x, vnumR[1:2:3]), (y, vnumR[1:1:3])));
conj(i*p) + i*p; imag(i*p) - p;
mod(7*p, 5) - (2*x^2*y + x + 2*y^2);
"y, no fraction variable, stays in the fraction the substitution makes";
subst(1/(x + 1), x, y);
"refused by name";
integ(y/(x + 1), x);
gcd(1/(x + 1), x);
