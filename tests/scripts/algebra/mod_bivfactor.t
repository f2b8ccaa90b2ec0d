// Factorization of values modulo a prime in two variables without an
// evaluation point: a square, and a prime so small that the leading
// coefficient vanishes at every point. The line factorize_bivariate comes
// first, then error 722 with the prime; neither name is assigned.
_modenum = NUMRATMP$
x$ y$
coef_factor(Mod((x+y)^2*(x+1),7), G, H);
coef_factor(Mod((y^3-y)*x^2+x+1,3), G, H);
G; H;
