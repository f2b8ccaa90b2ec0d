// Long literals are read and built whole, each item in its place.
include "gen.t";
size(A, 2); size(B, 2); size(C, 1); size(v); size(w); size(E, 2);
u = 0, 59999, 1$ d = v - u$ max(d); min(d);
bad = 0$
for k = 1 to 60000 step 7 {
  if (A[1,k] != k - 1 || B[1,k+1] != k || C[k] != k - 1 || w[k][1] != k - 1) then { bad = bad + 1$ }$
};
for k = 1 to 6000 step 7 {
  if (E[1,k] != k - 1 + x) then { bad = bad + 1$ }$
};
bad;
A[1,60000]; B[1,1]; C[60000]; w[60000][1]; E[1,6000];
