// Rational fractions in the extractions and conversions: N/D gives 1/D times
// the part of N, unless D holds a requested variable (453 by exponents, 454
// by angles: that part is zero).
fracvar(y)$
a = (x + 3*x^2*z)/(1+y)$
coef_ext(a, (x,1));
coef_ext(a, (x,2), (z,1));
coef_ext(a, (x,3));
coef_ext(a, (y,0));
coef_ext(a, (x,1), (y,1));
b = 1/(1+y)$
coef_ext(b, (x,0)) - b;
coef_ext(b, (x,1));
X = expi(M,1,0)$
c = (X + 2*X^-1 + 5)/(1+y)$
coef_ang(c, (X,1));
coef_ang(c, (X,-1));
coef_ang(c, (X,0));
coef_ang(c, (X,2));
coef_ang(c, (y,0));
// the same through the linked walks
S = 1 + u$
make_link((v, S))$
_link on$
coef_ang(c*v, (X,1)) - X*(1+u)/(1+y);
coef_ang(c*v, (y,1));
_link off$
fracvar(X)$
d = X/(1+X)$
coef_ang(d, (X,1));
coef_ang(d*y, (y,1));
// into Fourier blocks: both parts are converted, and back
initcf((x,-2,2))$
fracvar(x)$
g = (1+x)/(2+x)$
h = convcf(g)$
cfcoef_tabexp(denom(h), C, E)$
afftab(C);
invcf(h) - g;
