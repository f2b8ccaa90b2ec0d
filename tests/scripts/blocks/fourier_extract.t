// Coefficients of series of Fourier blocks: coef_ext takes the slice of a
// block at the listed powers (it sits at degree 0 of the listed block
// variables, the box kept), coef_ang the elements at the listed multiples
// of angular variables (they keep their exponents).
initcf((a, 0, 3), (b, 0, 2))$
f = convcf(1 + 2*a*b + 3*a^2 + 4*a^2*b^2 + 5*b)$
invcf(coef_ext(f, (a, 2)));
invcf(coef_ext(f, (a, 2), (b, 2)));
invcf(coef_ext(f, (b, 0)));
// a power outside the range, a variable outside the block
coef_ext(f, (a, 4));
coef_ext(f, (x, 1));
invcf(coef_ext(f, (x, 0)));
// through the recursive levels above the blocks
s = t^2*f + t*convcf(a) + 7$
invcf(coef_ext(s, (t, 2), (a, 2)));
invcf(coef_ext(s, (t, 1)));
invcf(coef_ext(s, (t, 0), (a, 0)));
coef_ext(s, (t, 1), (b, 1));
// angular multiples: X stands for exp(it), Xb for exp(-it)
v0 = X + Xb$ varconj((X, Xb))$
initcf((X, -2, 2), (Xb, -2, 2))$
g = convcf(3*X^2*Xb + 5*X + 2*Xb + 7)$
invcf(coef_ang(g, (X, 1)));
invcf(coef_ang(g, (X, 0)));
invcf(coef_ang(g, (Xb, 1)));
invcf(coef_ang(g, (X, -1)));
invcf(coef_ang(g, (W, 0)));
coef_ang(g, (W, 1));
coef_ang(g, (X, 3));
h = Y*g + Y^2$
invcf(coef_ang(h, (Y, 1), (X, 1)));
coef_ang(h, (Y, 2), (X, 1));
