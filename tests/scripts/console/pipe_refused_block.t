// A block start refused leaves no block open: the lines after it are
// statements again, quit included. The search path holds no program, so that
// gnuplot and xmgrace cannot start.
gnuplot;
a = 2;
grace;
  b = 3;
maple;
c = 4;
mathematica;
d = 5;
s = maple;
e = 6;
quit;
f = 7;
