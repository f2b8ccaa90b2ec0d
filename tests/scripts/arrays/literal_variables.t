// Variables never assigned, and variables standing for themselves, written in
// an array literal: the array holds their series, the variables keep their
// names and values, and the session goes on.
X = [x, y]$
X;
X[1, 1]; X[1, 2];
X[1, 1] * X[1, 2] - x*y;
C = [x : y]$
C[1]; C[2];
u = z$ Z = [z, 2]$
Z[1, 1] - u;
W = [2, w];
dimvar T[1:2]$
V = [T[1] : T[2]]$
V[2] - T_2;
typeof(T[1]);
// the array is a copy: assigning a variable leaves the elements as they were
x = 5$
X[1, 1];
x; y; z; u;
X[1, 1] + y + z;
