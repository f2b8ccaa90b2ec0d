// After fracvar(x) every value built from x is a fraction, over 1 when it is a
// polynomial: substitution works on both parts (and the result stays a
// fraction), and the algebra commands take a fraction over a number as the
// polynomial it is; a fraction with a variable in its denominator is refused
// with a message that says what to give instead.
_modenum = NUMRATMP$
fracvar(x)$
"substitution: a number, a series, a fraction, a zero denominator";
subst(x - 1, x, 2);
p = x^2 - 1$
subst(p, x, y + 1);
f = (x - 1)/(x + 1)$
subst(f, x, 3);
subst(f, x, y);
subst(f, x, 1/(x + 1));
subst(f, x, -1);
"a fraction in x below a level in y: x is found inside it";
k = (x + y)/(x - 1)$ k;
subst(k, x, 2);
subst(k, y, 2);
"several at once and one after the other";
dimvar Z[1:2]$ dim W[1:2]$ W[1] = 2$ W[2] = 5$
h = (x + Z[1])/(x - 1)*Z[2] + Z[1]$
subst(h, Z, W);
subst(subst(h, Z[1], 2), Z[2], 5);
"a power: (x^2 + 1)/(x^2 - 1) with x^2 written z";
g = (x^2 + 1)/(x^2 - 1)$ substpow(g, x, 2, z, 1);
"the algebra commands take x^2 - 1 as the polynomial it is";
coef_factor(p, F, E)$ afftab(F); afftab(E);
coef_factor(p/4, F, E)$ afftab(F);
resultant(p, x - 2, x);
resultant(p*y + x, x - y, x);
roots_numeric(p, REAL, 10, Z, E, F)$ afftab(Z);
div(p + 3, 2*x - 1, Q, R)$ Q; R;
"a fraction with x in its denominator is refused, saying what to give";
coef_factor(f, F, E);
div(f, x, Q, R);
roots_numeric(f, REAL, 10, Z, E, F);
resultant(f, x - 2, x);
coef_factor(numer(f), F, E)$ afftab(F);
"the values themselves are unchanged";
p; f;
