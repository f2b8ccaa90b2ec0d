// Values of kinds that an operation has no form for: each statement answers a
// numbered error or its value, nothing is released twice, and the session and
// its values live on.
_info off$
kept = 1 + x$
// Fourier blocks of MPFR numbers: the angular part keeps each element once
initcf((X, -2, 2), (Xb, -2, 2))$
g = convcf(3*X^2*Xb + 5*X + 2*Xb + 7)$
_modenum = NUMFPMP$ _modenum_prec = 20$
invcf(coef_ang(g, (Xb, 1)));
invcf(coef_ang(g, (X, -1)));
invcf(coef_ang(g, (X, 1)));
// residues have no blocks: homogeneous and Fourier values are refused
_modenum = NUMRATMP$
f = convcf(3*X + 1)$
h = Mod(f, 7);
f;
_mode = POLP$ inithomogene(2, 4)$ varhomogene(x, y)$ _mode = POLH$
s = x + 1$
a = Mod(x + 1, 7);
a = Mod(s*z + 1, 7);
_language = fr$
a = Mod(s, 7);
_language = en$
s;
b = Mod(3, 7);
_mode = POLY$
// the typed list of MIN and MAX: the items gathered before a failing one go
v = vnumR[1:2:3]$
b = MAX(v, (1+x)^-1);
b = MIN(2*v, (1+x)^-1);
b = MAX(v, 1/0);
v;
// the inverse of a list of one number is the list of its inverse, in every mode
M = [2]$
c = M^(-1)$ c[1];
_modenum = NUMRAT$ c = M^(-1)$ c[1];
_modenum = NUMFPMP$ c = M^(-1)$ c[1];
_modenum = NUMDBL$ c = M^(-1)$ c[1];
M = [0]$ c = M^(-1);
// help on a name that is no word: the name is refused, not the statement
help ((;
? 2;
?   2 + 3  ;
help 7$
_language = fr$
help ((;
? 2;
_language = en$
? v;
kept;
