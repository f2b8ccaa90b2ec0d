// Functions and powers of Fourier blocks through their samples on the roots
// of unity, in every numeric mode, and the element kinds they refuse.
initcf((z, -2, 2))$
g = exp(convcf(z^-2))$
cfcoef_tabexp(g, C, E)$ writes(C);
// exp(z^2) = 1 + z^2 + z^4/2 + ...: the box keeps 1 + z^2
h = exp(convcf(z^2));
// a constant block: the sample is the constant
s = sqrt(convcf(z - z + 2))$ s;
// exact elements sample through their double values
a = exp(convcf(z/3))$
_modenum = NUMRATMP$
b = exp(convcf(z/3))$
_modenum = NUMDBL$
cfcoef_tabexp(a, A, E)$ cfcoef_tabexp(b, B, E)$ writes(A - B);
_modenum = NUMFPMP$
g = exp(convcf(z^-2))$
cfcoef_tabexp(g, C, E)$ writes(C);
// intervals have no sample that keeps their enclosure
_modenum = NUMDBLINT$
k = 5$
try { k = exp(convcf(z/3)); } catch { };
_modenum = NUMDBL$
k;
exp(convcf(z^-2)) - g;
// a power through the samples: a real and a rational exponent agree, and
// the power -1 is the quotient
q = convcf(2 + z)^0.5$
convcf(2 + z)^(1/2) - q;
w = convcf(2 + z)^(-1.0) - 1/convcf(2 + z);
