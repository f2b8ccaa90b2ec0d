// Arrays of vectors in numerical data files: each vector is a column (a
// complex vector two), side by side with the other values, and the files read
// back with read and readbin; an array of strings is one column; an array of
// numbers has no lines.
// the rows of vnumR[a, b : c, d], plain and formatted, beside a vector
m = vnumR[1, 2, 3 : 4, 5, 6]$
writes(m);
writes("%g %g %g\n", m);
writes("%g %g %g|%g\n", m, vnumR[7 : 8 : 9]);
// a complex vector takes two conversions; a shorter vector writes zeros
dim c[1:2]$
c[1] = vnumR[1 : 2 : 3]$ c[2] = vnumC[1 + 2*i : 3 - i]$
writes(c);
writes("%g %g %g\n", c);
writebin("c.bin", "%e%e%e", c);
! "od -An -tfD -w24 c.bin";
// too few and too many conversions
writes("%g %g\n", m);
writes("%g %g %g %g\n", m);
// the results of integnum, ell_to_xyz and transposevnum, written and read back
A = integnum(0, 1, 0.25, 1e-13, 1, 0.001, REAL, (x, 1, 1), (y, -x, 0))$
write("i.dat", A);
vnumR t1, x1, y1$
read("i.dat", t1, x1, y1);
max(abs(t1 - A[1])) + max(abs(x1 - A[2])) + max(abs(y1 - A[3]));
R = vnumR[0, 0, 0]$
read("i.dat", R);
max(abs(R[3] - A[3]));
ell_to_xyz(vnumR[1, 0, 0, 0, 0, 0 : 2, 0.1, 0.2, 0.3, 0.4, 0.5], 1, P, V)$
writebin("p.bin", "%e%e%e%g%g%g", P, V);
! "wc -c p.bin";
Q = vnumR[0, 0, 0, 0, 0, 0]$
readbin("p.bin", "%e%e%e%g%g%g", Q);
max(abs(Q[1] - P[1])) + max(abs(Q[3] - P[3])) + max(abs(Q[6] - V[3]));
T = transposevnum(vnumR[1, 2, 3 : 4, 5, 6])$
write("t.dat", [2:3], T);
! "cat t.dat";
writebin("t.bin", "%4d%4d", T);
! "od -An -td4 -w8 t.bin";
// an array of strings is one column: its element L on line L
s = ["a", "bb", "c"]$
writes([1:3], s);
writes([1:3], "%s|\n", s);
// an array of numbers, and an array with an empty element, have no lines
a = [1, 2, 3]$
writes(a);
writebin("a.bin", "%e%e%e", a);
dim e[1:2]$
e[1] = vnumR[1 : 2]$
write("e.dat", e);
