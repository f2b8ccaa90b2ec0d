// Matrix products of arrays of vectors, the vectors being the columns: alone,
// beside arrays of numbers, complex, in the MPFR mode; the result holds
// vectors, and A . A^(-1) is the identity.
m = vnumR[1, 2 : 3, 4.5]$
q = m . m$
writes(q[1], q[2]);
a = [1, 2 : 3, 4.5]$
writes(a . m);
n = m . a$
writes(n[1], n[2]);
e = m . m^(-1)$
if (abs(e[1][1] - 1) < 1E-14 && abs(e[1][2]) < 1E-14 && abs(e[2][1]) < 1E-14 && abs(e[2][2] - 1) < 1E-14) then { "identity"; };
// times one column of numbers: a column of numbers
dim v[1:2]$ v[1] = 1$ v[2] = -1$
c = m . v$
c; c[1]; c[2];
z = vnumC[1, i : 2, 3]$
y = z . m$
writes(y[1], y[2]);
_modenum = NUMFPMP$
_modenum_prec = 30$
f = dimtovnumR(a)$
g = f . f$
writes(g[1], g[2]);
_modenum = NUMDBL$
// shapes that do not match
m . vnumR[1, 2, 3 : 4, 5, 6 : 7, 8, 9];
"alive";
