// A root 0 counts as often as its multiplicity, as every other root does;
// with REAL and exact coefficients each distinct real root counts once.
N = roots_numeric(x^2*(3*x - 7)^2*(x^2 - 22)*(x^2 + 8), COMPLEX, 0, Z, E, F);
N = roots_numeric(x^3, COMPLEX, 0, Z, E, F);
afftab(Z);
_modenum = NUMRATMP$
N = roots_numeric(x^2*(3*x - 7)^2*(x^2 - 22)*(x^2 + 8), COMPLEX, 0, Z, E, F);
N = roots_numeric(x^2*(3*x - 7)^2*(x^2 - 22)*(x^2 + 8), REAL, 0, Z, E, F);
