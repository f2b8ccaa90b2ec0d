// A block whose program cannot start keeps its lines to the program: they are
// read up to the block's end and none runs, its %-lines and quit included;
// the statements after the end run. The search path holds no program, so
// that gnuplot and xmgrace cannot start.
gnuplot;
a = 2;
% a2 = 2;
end;
a;
grace;
  b = 3;
  quit;
end;
b;
maple;
c = 4;
%c2 = 4;
end;
c;
mathematica;
d = 5;
end;
d;
s = maple;
e = 6;
end;
e;
"on";
quit;
f = 7;
