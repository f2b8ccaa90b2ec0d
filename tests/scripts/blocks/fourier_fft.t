// Divisions by Fourier blocks and substitutions of blocks into series go
// through the blocks' samples on the roots of unity.
initcf((z, -2, 2))$
F = convcf(2 + z)$
G = 1/F$
cfcoef_tabexp(G, C, E)$ writes(C);
H = F/2$
cfcoef_tabexp(H, C, E)$ writes(C);
// 1 + z vanishes at the sample z = -1
L = 1/convcf(1 + z);
// x^2 at x = z is z^2: the grid holds the whole support
r = substcf(x^2, (x, convcf(z)))$
cfcoef_tabexp(r, C, E)$ writes(C);
substcf(x^2*y, (x, convcf(z)));
substcf(x^2, (x, convcf(z)), (y, convcf(z)));
substcf(x^2, (x, 2));
// the first argument must be a coefficient: the error points at it
substcf("abc", (x, convcf(z)));
// a product of blocks and the block of the product
f = convcf(1 + z)$
g = f*f + 1$
h = convcf((1 + z)*(1 + z) + 1)$
cfcoef_tabexp(g, C, E)$ writes(C);
cfcoef_tabexp(h, C, E)$ writes(C);
// under a truncation, the terms of an earlier variable beyond it go
T = ({t, 1})$ usetronc(T)$
p = (1 + t + t^2)*f$
invcf(p);
usetronc;
reset$
substcf(x^2, (x, 2));
initcf((z, -1, 1))$
k = convcf(1 + z)*convcf(1 + z)$
cfcoef_tabexp(k, C, E)$ writes(C);
