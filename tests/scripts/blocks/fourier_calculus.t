// Derivation and integration of series of Fourier blocks in a block variable.
initcf((x, -2, 2))$
f = convcf(x^2 + 3 + 1/x)$
g = deriv(f, x)$
cfcoef_tabexp(g, C, E)$ writes(C);
h = integ(convcf(x^2 + 3), x)$
cfcoef_tabexp(h, C, E)$ writes(C);
// x^-1 has no integral among the blocks' terms
k = integ(f, x);
// a block as the coefficient of an earlier variable
u = t*convcf(1 + x)$
v = deriv(u, t)$
cfcoef_tabexp(v, C, E)$ writes(C);
w = deriv(u, x)$
invcf(w);
// blocks over both declared variables, derived in one
initcf((x, -1, 1), (y, -1, 1))$
s = t*convcf(1 + x) + convcf(1 + y)$
d = deriv(s, x)$
invcf(d);
