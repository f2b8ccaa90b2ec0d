// Series and procedure right-hand sides, map iteration and their refusals.
A = integnum(0, 6.283185307179586, 1.5707963267948966, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0))$
size(A);
t = A[1]$ a = A[2]$ b = A[3]$
for k = 1 to 5 { msg("%.15g ", t[k]); if (abs(a[k] - cos(t[k])) + abs(b[k] + sin(t[k])) > 1E-10) then { "apart"; k; }; };
_integnum = ODEX1$
B = integnum(0, 6.283185307179586, 1.5707963267948966, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0))$
a = B[2]$
for k = 1 to 5 { if (abs(a[k] - cos(t[k])) > 1E-10) then { "apart"; k; }; };
_integnum = DOPRI8$
iternum(10, 3, "it.txt", REAL, (x, 2*x, 1));
! "cat it.txt";
iternum(10, 0, "none.txt", REAL, (x, 2*x, 1));
_integnum = ADAMS$
C = integnum(0, 1, 0.5, 1e-13, 1, 0.001, REAL, (x, y, 1), (y, -x, 0));
C;
_integnum = DOPRI8$
macro f[N, X, Y, DY] { DY[1] = Y[2]$ DY[2] = -Y[1]$ DY[3] = Y[4]$ DY[4] = -Y[3]$ if (X == 0) then { msg("N = %g\n", N); }; };
vnumC v;
v = vnumC[1:2]$ v[1] = 1+2*i$ v[2] = 3$
Z = integnum(0, 1, 0.5, 1e-12, 1, 0.01, f, v)$
size(Z);
z1 = Z[2]$ z3 = Z[4]$
msg("\n%.10f %.10f\n", z1[3], z3[3]);
integnum(0, 1, 0.5, 1e-12, 1, 0.01, "c.txt", REAL, (x, y, 1), (y, -x, 0), COMPLEX, (z, i*z, 1+2*i));
! "head -2 c.txt";
! "wc -l c.txt";
integnum(0, 1, 0, 1e-12, 1, 0.01, "none.txt", REAL, (x, y, 1));
D = integnum(0, 1, 0.5, 1e-12, 1, 0.01, REAL, (x, w, 1));
E = integnum(0, 1, 0.5, 1e-12, 1, 0.01, REAL, (x, x, x));
F = integnum(0, 1, 0.5, 1e-12, 1, 0.01, (x, 1, 0));
macro g[N, X, Y, DY] { DY[1] = 1/0; };
G = integnum(0, 1, 0.5, 1e-12, 1, 0.01, g, vnumR[1:1]);
G;
! "ls";
dimvar X[1:3];
dim F[1:3]$ F[1] = X[2]$ F[2] = X[3]$ F[3] = -X[1]$
dim Y[1:3]$ Y[1] = 1$ Y[2] = 0$ Y[3] = 0$
iternum(2, 1, "w.txt", REAL, (X, F, Y));
! "cat w.txt";
dim G[1:2]$ G[1] = 1$ G[2] = 2$
B = integnum(0, 1, 0.5, 1e-12, 1, 0.01, REAL, (X, G, Y));
v = vnumR[0:1:2]$
iternum(2, 2, "v.txt", REAL, (X, F, v));
! "cat v.txt";
