// A series as the sum of its monomials in chosen variables: the coefficients
// and the monomials as two arrays, the highest monomial of the walk first.
s = (1 + x)^2*y$
coef_tab(s, A, B, x)$
A; A[1]; A[2]; A[3];
B; B[1]; B[2]; B[3];
// two variables: every monomial in them once, its coefficient free of them
p = (x + y + z)^2$
coef_tab(p, C, M, x, y)$
size(C, 1);
C[1]; M[1];
C[6]; M[6];
// a zero series and a number use none of the variables
coef_tab(0, C, M, x)$
C[1]; M[1];
coef_tab(2.5, C, M, x)$
C[1]; M[1];
coef_tab(s, E, E, x);
