// Fourier blocks in the factorized, distributed and cosine displays.
initcf((x, 0, 1), (y, 0, 2))$
s = convcf(1 + 2*y + 3*y^2 + (4 + 5*y + 6*y^2)*x)$
// factorized: a parenthesis per outer group, opened at its first element
_affdist = 0$ s;
s = convcf(x*y^2 - 2*y);
s = convcf(7*x);
// distributed: each element with its powers
_affdist = 1$ s = convcf(1 + 2*y + 3*y^2 + (4 + 5*y + 6*y^2)*x);
_affdist = 2$ s = convcf(x*y^2 - 2*y);
// cosine display: the powers -k and k of an exponential variable together,
// in the order of a dense series polynomial (the same terms held as a sparse
// polynomial come in the sparse order)
t = expi(a, 1, 0)$
_affdist = 3$
initcf((t, -2, 3))$
p = t^(-2) + 2*t^(-1) + 3 + 5*t + 7*t^2 + 11*t^3;
s = convcf(p);
initcf((t, -5, 1))$
s = convcf(t^(-5) + 2*t^(-1) + 3 + 5*t);
// complex elements whose imaginary part is zero are doubles: such a pair
// combines as two numbers
initcf((t, -1, 1))$
p = (1 + 2*i)*t^(-1) + 3*t;
s = convcf(p);
// an ordinary variable outside, an exponential one inside the block
initcf((y, 0, 1), (t, -1, 1))$
s = convcf(y*(t^(-1) + t) + 4*t);
