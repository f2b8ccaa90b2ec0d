// The product of Poisson series of fractions p*(p+1) (532 terms, its sums
// reduced over one common denominator) is the same on one worker and on
// eight, and equals p^2 + p, whose square takes the power's road.
_modenum = NUMRATMP$
X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$
p = (1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^6$
_cpu = 1$
V = p*(p+1)$
size(V);
V - (p^2 + p);
_cpu = 8$
W = p*(p+1)$
W - V;
// the same with integers over a common denominator of 2^12 alone
q = (1 + x/2 + y/4 + (X + 1/X)/8)^6$
_cpu = 1$
A = q*(q+1)$
_cpu = 8$
q*(q+1) - A;
A - (q^2 + q);
size(A);
