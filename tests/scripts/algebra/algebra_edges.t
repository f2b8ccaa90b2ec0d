// Factorizations and resultants at the edges of their routes, under a memory
// budget: every statement gives its value or a numbered error, and the
// session and its values go on.
_modenum = NUMRATMP$
"Laurent polynomials: x with a negative multiplicity";
coef_factor(y^2 + 2 + y^-2, F, E)$
F[1]; E[1]; F[2]; E[2];
f = (6*y + y^-1)^3$
coef_factor(f, F, E)$
E[1]; E[2]; F[1]^E[1]*F[2]^E[2] - f;
"a size refused stops the resultant";
r = resultant(x^1000000000 - 1, x*y - 1/3, x)$
"the session goes on";
resultant(x^3 - 1, x*y - 1/3, x);
"two variables modulo a prime in POLPV";
_mode = POLPV$
g = Mod((y^3-y)*x^2+x+1, 65537)$
coef_factor(g, G, H)$
size(G); G[1]^H[1] - g;
_mode = POLY$
"a linear operand: one evaluation";
_modenum = NUMFPMP$
resultant(x^10000 - 2, x/2 + 1/3, x);
resultant(x/2 + 1/3, x^3 - 2, x);
resultant(x^3 - 2, x/2 + 1/3, x);
"machine rationals through the exact numbers";
_modenum = NUMRATMP$
resultant(x^2 + 3*x + 1, x^100 + 7, x);
_modenum = NUMRAT$
resultant(x^2 + 3*x + 1, x^100 + 7, x);
resultant(x^2 + 3*x + 1, x^1000 + 7, x);
resultant(x^2/3 + 1, x - 1/2, x);
