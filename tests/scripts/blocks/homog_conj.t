// Conjugation of block series: conjugate partners exchange their exponents in
// compacted and dense blocks; without partners only the numbers change.
_info off$
_mode = POLP$
u = z + zb$
inithomogene(2, 4)$
varconj((z, zb))$
varhomogene(z, zb)$
_homog_compact = 1$
s = (2+3*i)*z^2*zb + (1-i)*z*zb$
homogene(s)$
_mode = POLH$
conj(s) - ((2-3*i)*z*zb^2 + (1+i)*z*zb);
conj(conj(s)) - s;
_homog_compact = 0$
_mode = POLP$
t = (2+3*i)*z^2*zb + (1-i)*z*zb + 5*zb^4$
homogene(t)$
_mode = POLH$
conj(t) - ((2-3*i)*z*zb^2 + (1+i)*z*zb + 5*z^4);
