// Determinants, eigenvalues and eigenvectors of arrays, against values worked
// by hand or by NumPy; the errors leave the session and its values alive.
M = [2, 1 : 1, 3]$
det(M);
L = eigenvalues(M)$
// (5 - sqrt(5))/2 and (5 + sqrt(5))/2
if (abs(L[1] - 1.381966011250105) < 1E-14 && abs(L[2] - 3.618033988749895) < 1E-14) then { "2x2 ok"; };
D = [3, 0 : 0, 5]$
L = eigenvalues(D)$
L[1]; L[2];
A = [4, 1, 2 : 0, 3, -1 : 1, 0, 2]$
det(A);
det(A, "bareiss");
L = eigenvalues(A)$
if (abs(L[1] - 1.1206147584281823) < 1E-13 && abs(L[2] - 4.5320888862379585) < 1E-13 && abs(L[3] - 3.34729635533386) < 1E-13) then { "3x3 ok"; };
// A V[., k] = E[k] V[., k] for every column, and the columns have norm 1
eigenvectors(A, V, E)$
r = 0$
for k = 1 to 3 { n = -1$ for j = 1 to 3 { n = n + abs(V[j, k])**2$ s = -E[k] * V[j, k]$ for l = 1 to 3 { s = s + A[j, l] * V[l, k]$ }; if (abs(s) > r) then { r = abs(s)$ }; }; if (abs(n) > r) then { r = abs(n)$ }; };
if (r < 1E-13) then { "eigenvectors ok"; };
eigenvectors(A, W)$
if (W[2, 3] == V[2, 3] && W[1, 1] == V[1, 1]) then { "vectors alone ok"; };
// complex entries, complex eigenvalues of a real matrix, a singular matrix
C = [1, i : -i, 2]$
det(C);
R = [0, -1 : 1, 0]$
L = eigenvalues(R)$
L[1]; L[2];
Z = [1, 2 : 2, 4]$
det(Z);
// series entries: exact elimination
S = [x, 1 : 1, x]$
det(S);
// exact modes: the determinant stays exact, eigen problems warn and run in doubles
_modenum = NUMRATMP$
Q = [1/2, 1/3 : 1/4, 1/5]$
det(Q);
det(A);
L = eigenvalues(M)$
if (abs(L[2] - 3.618033988749895) < 1E-14) then { "mode ok"; };
eigenvectors(M, V)$
_modenum = NUMDBL$
// errors
eigenvectors(M, V, V);
N = [1, 2, 3 : 4, 5, 6]$
det(N);
eigenvalues(N);
eigenvectors(N, V);
eigenvalues(S);
det(5);
eigenvalues(5);
eigenvectors(5, V);
det(M);
