// Numerical text files, writing: a column per value, a line per element, the
// default layout or a user format, a line range in front.
v = vnumR(1, 3)$
w = vnumR[10 : 20]$
write("f.dat", v, w);
! "cat f.dat";
write("g.dat", "%g %g\n", v, w);
! "cat g.dat";
write("g.dat", "%g\n", v, w);
u = vnumR(1, 6)$
write("r.dat", [2:6:2], u);
! "cat r.dat";
writes("%d %d\n", vnumR[3.0e10 : 2.7], vnumR[1 : 2]);
writes(v);
writes(vnumC[1 + 2*i : 3]);
writes("%g %g|\n", vnumC[1 + 2*i : 3]);
vnumR e$
writes(e);
writes("%x\n", v);
1 + 1;
// a complex rational element: both parts in one field
_modenum = NUMRATMP$
h = vnumQ(1/2, 1/2)$
writes(h + 3*i);
_modenum = NUMDBL$
