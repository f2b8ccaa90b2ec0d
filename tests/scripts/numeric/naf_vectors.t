// The frequency analysis of vectors: a real signal's term with its conjugate,
// the residual, the second variant's powers of t, and the refusals, after
// each of which the session goes on.
_naf_icplx = 0$
t = 0.1*vnumR(0,6000,1)$
x = cos(0.3*t)$
naftab(x, x, A, F, 6001, 0.1, 0, 2)$
size(F);
if (abs(F[1] + F[2]) < 1e-12) then { "F[2] = -F[1]"; } else { "F[2] is not -F[1]"; };
if (abs(abs(F[1]) - 0.3) < 1e-7) then { "|F[1]| = 0.3"; } else { "F[1] is off"; };
naftab(x, x, B, F, 6, 0.1, 0, 2)$
size(F);
_naf_icplx = 1$
y = sin(0.3*t)$
naftab(x, y, A, F, 6001, 0.1, 0, 1, R, Q)$
size(R);
_naf_tp = 2$
naftab2(x, y, A, F, 6001, 0.1, 0, 1)$
size(A[0]); size(A[2]);
_naf_tp = 2147483647$
naftab2(x, y, A, F, 6001, 0.1, 0, 2)$
_naf_tp = 0$
_naf_iw = -2$
naftab(x, y, A, F, 6001, 0.1, 0, 2)$
_naf_iw = 1$
naftab(x, y, A, F, 6001, 0.1, 0, 0)$
naftab(x, y, A, F, 7000, 0.1, 0, 2)$
size(F);
