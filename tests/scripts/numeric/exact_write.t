// Exact vectors in numerical text files: the plain layout writes rational
// and complex rational vectors, alone or in an array; a user format has no
// conversion for them and refuses them (error 581) before any line is
// written, on the console as in a file.
v = vnumR(1, 3)$
_modenum = NUMRATMP$
h = vnumQ(1/2, 3/2, 1/2)$
z = h + 3*i$
dim Q[1:2]$
Q[1] = h$ Q[2] = z$
writes(h, z);
writes(Q);
write("q.dat", v, Q);
! "cat q.dat";
writes("%g\n", h);
writes("%g %g\n", z);
writes("%g %g\n", v, h);
writes("%g %g\n", Q);
write("f.dat", "%g %g\n", v, z);
write("q.dat", "%g %g %g\n", v, Q);
! "ls";
! "cat q.dat";
