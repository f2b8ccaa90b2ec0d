// Every command of the extraction, calculus, special-series and representation
// families reaches its worker: an error of the worker, of its stand-in (473
// with the worker's name) or of the value's type (516), never the command that
// is not available (701).
s = 1 + x + x^2*y$
coef_ext(s, (x, 1));
coef_ext("abc", (x, 1));
coef_num(s, (x, 2));
coef_tab(s, a, b, x);
coef_tabexp(s, a, b, x);
coef_ang(s, (x, 1));
sum(s);
sum(s, "sort", "kahan");
sum(s, "fast");
sum(s, "kahan", "fast");
Mod(3, 7);
{x, y};
#[x, y];
integ(s, x);
z = expi(t, 1, 2);
homogene(s);
invhomogene(s);
hdal(s);
invhdal(s);
ord(s);
homogene(nothere);
inithomogene(2, 3);
inithdal(2, 3);
inithdal(2, 3, 4, 5);
varhomogene(x, y);
varhdal(x, y);
paritehdal(x, y);
cfcoef_tabexp(s, a, b);
invcfcoef_tabexp("abc");
substcf(s, (x, 1));
// the degree of bin is truncated toward zero; NaN and degrees beyond 32 bits
// are refused
_affdist = 1$
bin(x, 0.5, 2.9);
bin(x, 0.5, 2);
bin(x, 0.5, -0.5);
bin(x, 0.5, 1e10);
n = 1e308*10 - 1e308*10$
bin(x, 0.5, n);
// the ratio of sereps lies in [-1, 1]: a NaN is refused like 1.0000001
sereps(s, x, 1.0000001);
sereps(s, x, n);
sereps(s, x, -1);
