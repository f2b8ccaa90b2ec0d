// Indices and degrees from a script that drive a loop of one step per unit:
// a product that vanishes ends early with its exact value, one that cannot end
// in time is refused with a numbered error, and the session goes on.
// lapcoef: (s)_j/j! alpha^j underflows to 0 long before 2^31 steps at alpha 0.5
s = lapcoef(0.5, 2147483647, 0.5);
s = lapcoef(0.5, -2147483648, 0.5);
// near alpha = 1 it does not: refused, as lapphi whose two indices add up
s = lapcoef(0.5, 2147483647, 0.9999999);
s = lapcoef(0.5, -2147483648, 0.9999999);
s = lapphi(0.5, 2147483647, 5, 0.9999999);
s = lapphi(0.5, 3, 2147483647, 0.9999999);
// in MPFR the product never underflows; in intervals it never reaches [0, 0]
// unless a factor is zero
_modenum = NUMFPMP$
s = lapcoef(0.5, 2147483647, 0.5);
s = lapcoef(0.5, 3, 0.5);
_modenum = NUMDBLINT$
s = lapcoef(0.5, 2147483647, 0.5);
s = lapcoef(0.5, 2147483647, 0);
_modenum = NUMDBL$
s = lapcoef(0.5, 3, 0.5);
// the Taylor polynomial of a high degree is built in time: the last term
// alone, then an exact one
p = _Arcsin(x, 214748)$
p - _Arcsin(x, 214746);
_modenum = NUMRATMP$
_Arcsin(x, 9);
_modenum = NUMDBL$
"alive";
