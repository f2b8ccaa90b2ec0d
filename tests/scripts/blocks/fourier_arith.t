// Sums and products of series of Fourier blocks; a declared variable deleted
// under a block that holds it.
initcf((x, -2, 2))$
b = convcf(1 + x) + 2$
cfcoef_tabexp(b, C, E)$ writes(C);
// a polynomial in a declared variable is converted first, its terms outside
// the box dropped
b = convcf(1 + x) + (x^2 + x^3)$
cfcoef_tabexp(b, C, E)$ writes(C);
// a polynomial in an earlier variable keeps the block as its constant
c = convcf(1 + x)$
d = t + c$
invcf(d);
initcf((x, 0, 3))$
a = convcf(1 + x)$
b = a*a*a*a$
cfcoef_tabexp(b, C, E)$ writes(C);
// products over two variables, the hull keeping the ranges
initcf((x, 0, 2), (y, -1, 1))$
p = convcf((1 + x)*(y + 1/y))$
q = p*p$
invcf(q);
// the series over (x, y) becomes 0 when x goes; the one over y alone stays
initcf((y, -1, 1))$
u = convcf(2 + y)$
initcf((x, 0, 2), (y, -1, 1))$
s = convcf(x*y)$
delete(x);
s;
v = u*u$
cfcoef_tabexp(v, C, E)$ writes(C);
// zero without a declaration has no exponents
cfcoef_tabexp(s, C, E)$ writes(C); E;
