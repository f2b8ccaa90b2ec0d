// Integrator plug-ins built with the tests, loaded by their bare names from
// the working directory.
A = integnumfcn(0, 1, 0.25, 1e-12, 1, 0.01, "libosc", REAL, (x, 1), (y, 0))$
t = A[1]$ a = A[2]$
size(t);
for k = 1 to 5 { if (abs(a[k] - cos(t[k])) > 1E-10) then { "apart"; k; }; };
! "cat calls.log";
integnumfcn(0, 1, 0.25, 1e-12, 1, 0.01, "o.txt", "libosc", REAL, (x, 1), (y, 0));
! "cat o.txt";
B = integnumfcn(0, 1, 0.25, 1e-12, 1, 0.01, "liboscnoend", REAL, (x, 1), (y, 0));
B = integnumfcn(0, 1, 0.25, 1e-12, 1, 0.01, "libnosuchplugin", REAL, (x, 1), (y, 0));
_integnum = ADAMS$
C = integnumfcn(0, 0.3, 0.1, 1e-12, 1, 0.03, "libosc", REAL, (x, 1), (y, 0))$
t = C[1]$
msg("%.15g %.15g %.15g %.15g\n", t[1], t[2], t[3], t[4]);
C = integnumfcn(0, 0.3, 0.01, 1e-12, 1, 0.03, "libosc", REAL, (x, 1), (y, 0));
integnumfcn(0, 1, 0.25, 1e-12, 1, 0.05, "f.txt", "liboscfail", REAL, (x, 1), (y, 0));
! "wc -l f.txt";
s = vnumR(-1, 2, 0.01)$
dim T1[1:1]$ T1[1] = s*0 + 2$
integnumfcn(0, 1, 0.25, 1e-12, 1, 0.05, "tab.txt", "libtabsig", REAL, (u, 0), evalnum, REAL, T1, -1, 0.01, T1, -1, 0.01);
! "cat tab.txt";
integnumfcn(0, 1, 0.25, 1e-12, 1, 0.05, "tab0.txt", "libtabsig", REAL, (u, 0), evalnum, REAL, T1, -1, 0, T1, -1, 0.01);
_integnum = DOPRI8$
integnumfcn(0, 1, 0.25, 1e-12, 1, 0.05, "tab.txt", "libtabsig", REAL, (u, 0), evalnum, REAL, T1, -1, 0.01, T1, -1, 0.01);
! "ls";
