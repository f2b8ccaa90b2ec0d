// The forms of Python, Maxima and of a physicist's systems: each message names
// the zelk form.
for k : 1 thru 3 do k;
7 % 2;
m += 1;
m++;
import math;
while k < 3:
;
if 2 > 1:
;
def f(x):
;
for j in range(3):
;
len("abc");
help(factor);
help bracket;
help poisson;
help tex;
help latex;
help fortran;
help reversion;
latex(x);
tex(x);
fortran(x);
integrate(x, x);
evalf(x);
trigreduce(x);
PoissonBracket(x, y, 1);
