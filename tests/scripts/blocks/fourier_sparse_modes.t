// Two blocks of two terms each in a box of 41^3 elements multiply by their
// pairs of non-zero elements in every numeric mode, machine fractions too;
// the product is the series product, and a machine fraction that leaves the
// words falls back to a double as it does in a series.
EA = expi(a,1,0)$ EB = expi(b,1,0)$ EC = expi(c,1,0)$
_modenum = NUMRAT$
initcf((EA,-20,20),(EB,-20,20),(EC,-20,20))$
p = 1/3*EA*EB + 2/5*EC$ q = 3/7*EB/EC + 5*EA^2$
f = convcf(p)$ g = convcf(q)$
h = f*g$
invcf(h);
invcf(h) - p*q;
// complex machine fractions, and a product past the words
z = convcf((1/2 + i/3)*EA^-20 + 7*EC^20)$
invcf(z*g) - (1/2 + i/3)*EA^-20*q - 7*EC^20*q;
w = convcf(3037000501/3*EA + 1/5*EB)$
invcf(w*w);
(3037000501/3*EA + 1/5*EB)^2;
_modenum = NUMRATMP$
f = convcf(p)$ g = convcf(q)$
invcf(f*g);
_modenum = NUMDBL$
f = convcf(p)$ g = convcf(q)$
invcf(f*g);
_modenum = NUMFPMP$
f = convcf(1/4*EA*EB + 3/8*EC)$ g = convcf(5/2*EB/EC - 7*EA^2)$
invcf(f*g);
