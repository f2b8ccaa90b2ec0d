// Display by cosines and sines, styles 3, 4 and 5.
// Without exponential variables each leaf is written as in the distributed display.
_affdist = 3$
s = (1+x)^2;
s = (1+x+y)^2;
s = 2 - 3*x*y^2;
// One exponential variable: a power is a cosine and a sine term.
x = expi(t, 1, 0)$
s = 3*x;
s = 3*x^2;
s = -x^(-1);
// The powers -k and k combine.
s = x^(-1) + 3*x;
s = x + x^(-1);
s = x - x^(-1);
s = 2 + x^(-1) + 3*x*y;
// The sparse order: the pair (-1, 1), then 5, then 0.
s = x^(-1) + 7 + x + 5*x^5;
// Exponentials of one angle with integer multipliers are merged: an
// exponential and its conjugate.
u = expi(a, 1, 0)$
v0 = w$ varconj((u, w))$
s = u^3 + w^2 + u^(-1)*w;
s = u*w^(-1);
// A real phase turns the coefficient.
z = expi(b, 1, 0.5)$
s = 2*z;
// Nested angles: the angle met deepest comes first.
s = x*z;
// Two angles: the coefficients of x^-1 and x are walked together; every term
// of each side is written once, also w*x whose partner degree lies outside
// the other side's range.
w = expi(c, 1, 0)$
s = x^(-1)*(1 + w) + x*(w^(-1) + w);
s = x^(-1)*(1 + 2*w) + x*(5 + 3*w);
// One row per term, and the angle in a column of its own.
_affdist = 4$
s = x^(-1) + 3*x*y;
_affdist = 5$
s = x^(-1) + 3*x*y;
// Numeric polynomial leaves are written as the series polynomials holding the
// same terms: the dense order, then the sparse one, and two leaves of a pair
// walked together.
_affdist = 3$
_mode = POLPV$
s = 3*x + 1;
s = x^(-2) + x^(-1) + 1 + x + 2*x^3;
s = x^(-1)*y + x*y;
_mode = POLYV$
s = x^(-1) + 7 + x + 5*x^5;
s = x^(-1)*y - x*y;
