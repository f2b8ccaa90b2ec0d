// Multiprecision floats: the context's precision, kept by each value, rounding to
// nearest; negative roots and powers turn complex.
_modenum = NUMFPMP$ _modenum_prec = 20$ _affc = 1$
x = sqrt(2);
y = int(-0.5);
n = nint(-2.5);
try { _modenum_prec = 1$ } catch { };
try { _modenum_prec = 700000000$ } catch { };
try { _modenum_prec = 2000000000$ } catch { };
_modenum_prec;
z = i*i;
a = abs(3+4*i);
w = (-8)^(1/3);
v = (-2)^3;
r = sqrt(-4);
q = 2^(-2);
t = x*(1+i);
_modenum_prec = 64$ _affc = 4$
h = 1/2;
// numerical vectors of the mode hold MPFR numbers
vnumR v; vnumC vc;
_modenum = NUMDBL$ _affc = 1$
d = x + 1;
