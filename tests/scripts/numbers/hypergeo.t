// The hypergeometric function and the Laplace coefficients in the point, the
// multiprecision and the interval modes; a series that does not converge in
// time is an error, never a hang.
_modenum = NUMDBL$ _affc = 3$
h = hyp2f1(1, 1, 2, 0.5);
b = lapcoef(0.5, 0, 0);
c = lapcoef(0.5, 1, 1);
m = lapcoef(0.5, 1, -1);
s = lapcoef(0.5, 2, 0.3) - lapcoef(0.5, -2, 0.3);
g = hyp2f1(-2, 1, 1, 1);
u = hyp2f1(1, 1, 2, -0.5);
// the edges of the disc where the series still converges: log(2) and pi/2
e1 = hyp2f1(1, 1, 2, -1);
e2 = hyp2f1(0.5, 0.5, 1.5, 1);
try { hyp2f1(1, 1, 2, 1); } catch { };
try { lapphi(0.5, 1, 1, 2); } catch { };
_modenum = NUMFPMP$ _modenum_prec = 30$
h = hyp2f1(1, 1, 2, 0.5);
l = 2*log(2);
e1 = hyp2f1(1, 1, 2, -1) - log(2);
try { lapphi(0.5, 1, 1, 2); } catch { };
_modenum = NUMDBLINT$
h = hyp2f1(1, 1, 2, 0.5);
_modenum = NUMDBL$
// machine rational arguments are read as doubles
_modenum = NUMRAT$
h = hyp2f1(1, 1, 2, 1/2);
b = lapcoef(1/2, 1, 3/10) - lapcoef(0.5, 1, 0.3);
