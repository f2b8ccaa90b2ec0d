// exp, a division by a series and a fractional power need a truncation of
// their variable: T keeps the degrees up to 5 in x.
T = ({x, 5})$
usetronc(T)$
exp(x);
r = (1 + x)^(1/2)$
r*r;
statronc;
// An angular variable: C = exp(i lam). _affdist = 3 shows the series by
// cosines and sines, 2 (the default) term by term in the exponentials.
C = expi(lam, 1, 0)$
c = (C + 1/C)/2$
c^3;
_affdist = 3$
c^3;
