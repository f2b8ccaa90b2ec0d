// tabvar: every element of a variable array that holds no variable gets the
// variable named after the array and its indices again.
dimvar T[1:3]$
s = 2*T_2$
delete(T_2);
T[2];
s;
tabvar(T);
T[2];
T[2] - T_2;
// an element that holds another variable keeps it
T[1] = y$
tabvar(T);
T[1] - y;
// a name that holds another value gives way to the variable
delete(T_3);
T_3 = 5$
tabvar(T);
typeof(T_3);
T[3] - T_3;
// two dimensions, negative indices
dimvar M[-1:0, 1:2]$
M[-1, 2];
// only a variable array
tabvar(s);
dim A[1:2]$
tabvar(A);
tabvar(nothing);
