// Block series over numerical vectors: each block by its monomials' values at
// every point, a number added at every point.
_info off$
_mode = POLP$
X = vnumR(0.5, 2, 0.5)$ Y = vnumR(1, 4, 1)$
// a Fourier block of degrees -2..2: 4x^-2 + 3x^-1 + 1 + 2x + 5x^2
initcf((x, -2, 2))$
f = convcf(4*x^-2 + 3*x^-1 + 1 + 2*x + 5*x^2)$
afftab(evalnum(f, REAL, (x, X)));
// homogeneous blocks under a recursive variable, dense and compacted
inithomogene(2, 5)$
varhomogene(a, b)$
h = 7 + a*b - 2*a^2*b^3 + t*b$ homogene(h)$
_homog_compact = 1$
hc = 7 + a*b - 2*a^2*b^3 + t*b$ homogene(hc)$
afftab(evalnum(h, REAL, (a, X), (b, Y), (t, X)));
afftab(evalnum(hc, REAL, (a, X), (b, Y), (t, X)));
