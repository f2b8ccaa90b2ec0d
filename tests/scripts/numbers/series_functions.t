// Truncated series of the usual functions: exact coefficients in the rational
// mode, the same recurrences rounded in the floating modes; a negative degree
// is an error.
_modenum = NUMRATMP$ _affc = 1$
a = _Exp(x,3);
b = _Tan(x,7);
c = _Log(x,4);
d = _Sin(x,5);
e = _Cos(x,4);
f = _Arcsin(x,5);
g = _Arctan(x,5);
h = bess(x,-1,3);
k = bess(x,0,4);
l = bin(x,1/2,3);
m = bin(x,2,5);
n = _Exp(x,0);
o = _Tan(x,2);
p = bess(x,3,2);
try { _Exp(x,-1); } catch { };
try { bin(x,2,-1); } catch { };
_modenum = NUMFPMP$ _modenum_prec = 20$
q = _Tan(x,5);
_modenum = NUMDBL$
r = _Exp(x,3);
