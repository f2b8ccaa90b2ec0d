// MAX and MIN: element by element, the largest and the smallest of real vectors
// of one length; an array stands for the vectors it holds.
v = vnumR[1 : 5 : 3]$
w = vnumR[4 : 2 : 3]$
writes("%g %g\n", MAX(v, w), MIN(v, w));
writes("%g\n", MAX(v, w, vnumR[0 : 9 : -1]));
// one vector is its own extremum, and the operands stay as they were
a = MAX(v)$ a[1] = 7$
writes("%g %g\n", v, w);
dim t[1:2]$ t[1] = v$ t[2] = w$
writes("%g %g\n", MAX(t), MIN(t, vnumR[2 : 2 : 2]));
// each value the fold cannot take is refused and nothing is made
b = MAX(1, 2);
b = MIN(v, 3);
b = MAX(v, vnumC[1 : 2 : 3]);
b = MIN(v, vnumR[1 : 2]);
b;
_modenum = NUMRATMP$
writes("%g\n", MIN(vnumR[1/3 : 2], vnumR[1/4 : 3]));
// in the multiprecision mode, on its vectors
_modenum = NUMFPMP$
writes("%g\n", MAX(vnumR[1 : 2 : 3], v));
