// Cleaning settings act on the series they make: noise below the threshold
// goes, near fractions become fractions in the rational mode.
_cleanflag = 1$
s = (1+x)*(1+x);
t = 1 + 1E-17*x;
_cleanflag = 2$
u = 0.3333333333333333 + 0.2857142857142957*x;
_modenum = NUMRAT$
v = 0.5*x + 3.141592653589793*x^2;
_cleanflag = 3$
w = 1E-16 + 0.1*x;
_cleanflag = 0$
_modenum = NUMDBL$
