// Algebra with hostile arguments: each statement answers a numbered error or
// its value at once, nothing is left behind for the next statement, and the
// session and its values live on.
_info off$
kept = 1 + x$
// a residue of a series whose leaves have no residue form
_modenum = NUMRATMP$ _mode = POLYV$
a = Mod(x, 7);
_mode = POLY$ _modenum = NUMDBL$
// the system solver on an equation of huge span, then on NaN coefficients
dim S[1:2]$
S[1] = x^2147483647 + y - 1$ S[2] = x - y$
n = roots_interval(S, REAL, 0, R, x, y);
S[1] = (log(0) - log(0))*x^2 + y^2 - 1$ S[2] = x - y$
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
// a system of degree 20 on every worker: no real root
S[1] = x^20 + y^20 - 1$ S[2] = x^20 - y^19 - 3$
n = roots_interval(S, REAL, 0, R, x, y);
// a NaN width would never be reached
_modenum = NUMRATMP$
n = roots_interval(x^2 - 2, REAL, (log(0) - log(0)), R);
// a refused gcd leaves nothing that the next one trips on
g = gcd(x^2147483647 + 1, undefined_q);
h = gcd(gcd(1, x^1000000000 - 1), (x - 1/3)^2);
gcd(x^2 - 1, x^2 + 2*x + 1);
// the modular gcd of a degree 100000 in its last variable: refused at once
g = gcd(Mod((x + y^100000 + 1)*(x + 2), 1073741789), Mod((x + y^100000 + 1)*(x + 3), 1073741789));
gcd(Mod((x + y^3 + 1)*(x + 2), 1073741789), Mod((x + y^3 + 1)*(x + 3), 1073741789));
// the resultant with a constant is its power: no matrix of order 100000
r = resultant(x^100000 + 1, 3, x)$
r - 3^100000;
resultant(3, x^5 + 1, x);
kept;
