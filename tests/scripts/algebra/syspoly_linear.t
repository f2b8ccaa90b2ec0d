// Linear systems through roots_numeric with a variable list: exact over the
// rationals and the Gaussian rationals, modulo a prime, and in doubles by
// LAPACK. A consistent system of rank below the unknowns is error 647; an
// inconsistent one, also one whose extra equations contradict the first ones,
// gives 0 and the constant 0 in every output.
_modenum = NUMRATMP$
"x+y=3, x-y=1";
dim L[1:2]$ L[1] = x+y-3$ L[2] = x-y-1$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2]; E[1]; E[2]; F[1]; F[2];
"rational coefficients and a pivot off the diagonal";
L[1] = y/3-1/2$ L[2] = 2*x+y-1$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
"a dependent pair: infinitely many solutions";
L[1] = x+y-1$ L[2] = 2*x+2*y-2$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
"parallel lines: no solution";
L[2] = x+y-2$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z; E; F;
"three equations in two unknowns, consistent then not";
dim T[1:3]$ T[1] = x-1$ T[2] = y-2$ T[3] = x+y-3$
n = roots_numeric(T, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
T[3] = x+y-4$
n = roots_numeric(T, REAL, 0, Z, E, F, x, y);
Z;
"rank one among three equations";
T[1] = x+y-1$ T[2] = 2*x+2*y-2$ T[3] = 3*x+3*y-3$
n = roots_numeric(T, REAL, 0, Z, E, F, x, y);
T[3] = 3*x+3*y-4$
n = roots_numeric(T, REAL, 0, Z, E, F, x, y);
"Gaussian rationals";
L[1] = x+I*y-1$ L[2] = x-y$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
"three unknowns";
dim C[1:3]$ C[1] = x+y+z-6$ C[2] = x-y+2*z-5$ C[3] = 2*x+y-z-1$
n = roots_numeric(C, REAL, 0, Z, E, F, x, y, z);
Z[1]; Z[2]; Z[3];
"more unknowns than equations";
L[1] = x+y+z-1$ L[2] = x-y$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y, z);
n = roots_interval(L, REAL, 0, B, x, y, z);
"modulo 7";
dim K[1:2]$ K[1] = Mod(x+y-3,7)$ K[2] = Mod(x-y-1,7)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
K[1] = Mod(3*x+y-1,7)$ K[2] = Mod(x+2*y,7)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
K[1] = Mod(x+y-1,7)$ K[2] = Mod(2*x+2*y-2,7)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y);
K[2] = Mod(x+y-2,7)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y);
"modulo 7, the third equation tested";
dim M[1:3]$ M[1] = Mod(x-1,7)$ M[2] = Mod(y-2,7)$ M[3] = Mod(x+y-3,7)$
n = roots_numeric(M, REAL, 0, Z, E, F, x, y);
Z[1]; Z[2];
M[3] = Mod(x+y-4,7)$
n = roots_numeric(M, REAL, 0, Z, E, F, x, y);
Z; E; F;
"modulo 7, more unknowns than equations";
K[1] = Mod(x+y+z,7)$ K[2] = Mod(x-y,7)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y, z);
"two primes";
K[1] = Mod(x+y,7)$ K[2] = Mod(x-y,11)$
n = roots_numeric(K, REAL, 0, Z, E, F, x, y);
"doubles: LAPACK";
_modenum = NUMDBL$
L[1] = 0.5*x+y-1$ L[2] = x-y$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z[1,1]; Z[2,1]; E[1]; F[2];
L[1] = I*x+y-1$ L[2] = x-y$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z[1,1]; Z[2,1];
"a singular system in doubles: 305, nothing assigned";
Z = 7$
L[1] = x+y-1$ L[2] = 2*x+2*y-2$
n = roots_numeric(L, REAL, 0, Z, E, F, x, y);
Z;
