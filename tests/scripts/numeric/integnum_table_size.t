// The output table of integnum is known before the first step: one that
// cannot be held is refused whole, before any step is taken, and the session
// goes on.
A = vnumR[1:2]$
_cpu = 1$
A = integnum(0, 2147483648, pi/2, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
A = integnum(0, 3e8, 1, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
_integnum = ADAMS$
A = integnum(0, 3e8, 1, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
_integnum = DOPRI8$
_cpu = 4$
A = integnum(0, 2147483648, pi/2, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
A = integnum(0, 3e8, 1, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
A;
B = integnum(0, 6.283185307179586, 1.5707963267948966, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0))$
size(B); size(B[1]);
