// A variable stands for itself in every numeric mode: its first use in one mode
// does not fix the kind of its coefficient for the modes that follow.
_modenum = NUMDBL$
rs = conj(x) + y;
_modenum = NUMRATMP$
a = x/3 + y/7;
b = (1+x)^2/3;
_modenum = NUMFPMP$
_modenum_prec = 20$
_affc = 1$
c = x/3;
_modenum = NUMRATMP$
d = x/3;
_modenum = NUMDBL$
e = x/4 + z/3;
_modenum = NUMRATMP$
f = z/3 - x/4;
