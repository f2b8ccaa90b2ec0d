// The checks of a system before any solver runs, for both commands with a
// variable list: the request (570), the equations (575, 571, 653), their
// coefficients (649) and the count of variables (650). A system that passes
// them and then fails (a common factor, 647) assigns nothing.
_modenum = NUMRATMP$
dim S[1:2]$ S[1] = x^2+y^2-1$ S[2] = x-y$
"COMPLEX, or one equation: 570";
n = roots_interval(S, COMPLEX, 0, B, x, y);
n = roots_numeric(S, COMPLEX, 0, Z, E, F, x, y);
dim U[1:1]$ U[1] = x-1$
n = roots_interval(U, REAL, 0, B, x);
n = roots_numeric(U, REAL, 0, Z, E, F, x);
"three equations in two variables: 650 naming x";
dim T[1:3]$ T[1] = x^2+y^2-1$ T[2] = x-y$ T[3] = x+y$
n = roots_interval(T, REAL, 0, B, x, y);
n = roots_numeric(T, REAL, 0, Z, E, F, x, y);
"an unlisted variable, a negative power, an equation that is a number";
S[2] = x-z$
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
S[2] = x-y^-1$
n = roots_interval(S, REAL, 0, B, x, y);
S[2] = 3$
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
"modular and not linear: the values themselves are not series";
dim P[1:2]$ P[1] = Mod(x^2+y,7)$ P[2] = Mod(x-y,7)$
n = roots_numeric(P, REAL, 0, Z, E, F, x, y);
"machine rationals: 649 with the count of equations";
_modenum = NUMRAT$
S[1] = x^2+y^2-1$ S[2] = x-y$
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
"nothing assigned after a failure";
B = 5$ Z = 6$
S[1] = x^2+x*y$ S[2] = x*y+y^2$
n = roots_interval(S, REAL, 0, B, x, y);
_modenum = NUMRATMP$
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
_modenum = NUMDBL$
S[1] = 0.5*x^2+0.5*x*y$
n = roots_interval(S, REAL, 0, B, x, y);
B; Z;
"the equations are unchanged";
S[1]; S[2];
"roots_interval in NUMRAT works on GMP rationals and leaves the series as it was";
_modenum = NUMRAT$
p = x^2-2$
n = roots_interval(p, REAL, 0, B);
B[1,1]; B[2,2]; p;
_modenum = NUMRATMP$
n = roots_interval(p, REAL, 0, C);
C[1,1]-B[1,1]; C[1,2]-B[1,2]; C[2,1]-B[2,1]; C[2,2]-B[2,2];
