// Functions of Fourier blocks keep the box's part of the function's series:
// nothing beyond the box folds into it, both ends of a range are read, and
// real blocks give real results.
initcf((z, -2, 2))$
// exp(z^-2) = 1 + z^-2 + z^-4/2 + ...; at t = 0 (z = 1) the truncated series
// is 2
g = exp(convcf(z^-2));
afftab(evalnum(g, REAL, (z, vnumR[1])));
exp(convcf(z^2));
// x^2 at 1 + z is 1 + 2z + z^2: no z^-2
substcf(x^2, (x, convcf(1 + z)));
substcf(x^3 - 1, (x, convcf(z^-1)));
// 1/(2 + z) = 1/2 - z/4 + z^2/8 - ..., and a quotient of blocks
1/convcf(2 + z);
convcf(1 + z)/convcf(2 + z);
// a whole power as a polynomial, a real one as a series
convcf(1 + z)^3.0;
convcf(4 + z)^0.5;
// complex blocks keep their imaginary parts
exp(convcf(I*z));
// the same coefficients as the truncated series of the recursive form
T = ({w, 2})$ usetronc(T)$
e = exp(w + w^2/3)$ r = 1/(3 - w)$ p = (2 + w)^(-0.5)$
usetronc$
exp(convcf(z + z^2/3)) - convcf(subst(e, w, z));
1/convcf(3 - z^-1) - convcf(subst(r, w, z^-1));
convcf(2 + z)^(-0.5) - convcf(subst(p, w, z));
// blocks over two variables
initcf((u, -1, 1), (v, -1, 1))$
exp(convcf(u*v));
substcf(x^2, (x, convcf(u + v)));
// a function whose series does not converge on the unit circle
initcf((z, -2, 2))$
log(convcf(z));
sqrt(convcf(z));
log(convcf(1 + z));
