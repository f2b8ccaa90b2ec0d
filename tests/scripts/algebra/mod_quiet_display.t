// A factorization modulo a prime prints nothing of its internal steps, and
// an element of an array that holds a value modulo a prime displays that
// value after the element's name, as any element does.
_modenum = NUMRATMP$
coef_factor(Mod(x^2*y^2 - 1, 5), F, E)$
afftab(F); afftab(E);
coef_factor(Mod(x^2 - 1, 7), F, E)$ F[1]; F[2];
dim A[1:2]$ A[1] = Mod(x^2 + 3*x + 1, 5)$ A[2] = Mod(3, 5)$
A[1]; A[2];
afftab(A);
