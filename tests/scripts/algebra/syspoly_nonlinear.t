// Non-linear systems through roots_interval and roots_numeric with a variable
// list: proved boxes of two equations and of three, no real solution, a
// common factor, a box nothing decides, machine rationals and doubles.
_modenum = NUMRATMP$
dim S[1:2]$ S[1] = x^2+y^2-1$ S[2] = x-y$
"two boxes, rows (xlo, xhi, ylo, yhi), the negative solution first";
n = roots_interval(S, REAL, 0, B, x, y);
B;
if (B[1,2] < 0 && B[1,1]^2 >= 1/2 && B[1,2]^2 <= 1/2 && B[1,4] < 0 && B[1,3]^2 >= 1/2 && B[1,4]^2 <= 1/2) then { "negative bracketed"; } else { "missed"; };
if (B[2,1] > 0 && B[2,1]^2 <= 1/2 && B[2,2]^2 >= 1/2 && B[2,3] > 0 && B[2,3]^2 <= 1/2 && B[2,4]^2 >= 1/2) then { "positive bracketed"; } else { "missed"; };
if (max(B[1,2]-B[1,1], B[2,2]-B[2,1], B[1,4]-B[1,3], B[2,4]-B[2,3]) < 1e-15) then { "narrow"; } else { "wide"; };
"the same boxes as centres and half-widths; the flags are 0";
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
Z; E; F;
if (Z[1,1] == (B[1,1]+B[1,2])/2 && E[2,2] == (B[2,4]-B[2,3])/2 && F[1] == 0 && F[2] == 0) then { "same"; } else { "other"; };
"a count above 30 asks for narrower intervals";
n = roots_numeric(S, REAL, 100, Z, E, F, x, y);
if (E[1,1] < 1e-20 && E[1,1] > 0) then { "narrower"; } else { "as wide"; };
"tangent conics: separated by a form y + x/k";
S[2] = x^2+y^2-1+(x-y)^2$
n = roots_interval(S, REAL, 0, B, x, y);
if (B[1,2] < 0 && B[1,1]^2 >= 1/2 && B[1,2]^2 <= 1/2 && B[2,3] > 0 && B[2,3]^2 <= 1/2 && B[2,4]^2 >= 1/2) then { "bracketed"; } else { "missed"; };
"no real solution";
S[1] = x^2+y^2+1$ S[2] = x-y$
n = roots_interval(S, REAL, 0, B, x, y);
B;
n = roots_numeric(S, REAL, 0, Z, E, F, x, y);
Z; E; F;
"a common factor: 647, nothing assigned";
B = 5$
S[1] = x^2+x*y$ S[2] = x*y+y^2$
n = roots_interval(S, REAL, 0, B, x, y);
B;
"a box nothing decides: 648, nothing assigned";
S[1] = y-(x^2-2)^2$ S[2] = y$
n = roots_interval(S, REAL, 0, B, x, y);
B;
"three equations: rows (xlo, xhi, ylo, yhi, zlo, zhi), the negative solution first";
dim T[1:3]$ T[1] = x^2+y^2+z^2-1$ T[2] = x-y$ T[3] = y-z$
n = roots_interval(T, REAL, 0, B, x, y, z);
B;
if (B[1,2] < 0 && B[1,1]^2 >= 1/3 && B[1,2]^2 <= 1/3 && B[1,6] < 0 && B[1,5]^2 >= 1/3 && B[1,6]^2 <= 1/3) then { "negative bracketed"; } else { "missed"; };
if (B[2,3] > 0 && B[2,3]^2 <= 1/3 && B[2,4]^2 >= 1/3 && B[2,5] > 0 && B[2,5]^2 <= 1/3 && B[2,6]^2 >= 1/3) then { "positive bracketed"; } else { "missed"; };
n = roots_numeric(T, REAL, 0, Z, E, F, x, y, z);
Z; E; F;
if (Z[2,2] == (B[2,3]+B[2,4])/2 && E[1,3] == (B[1,6]-B[1,5])/2) then { "same"; } else { "other"; };
"three equations, no real solution";
T[1] = x^2+y^2+z^2+1$
n = roots_interval(T, REAL, 0, B, x, y, z);
B;
"machine rationals: the bounds are GMP rationals, the equations untouched";
_modenum = NUMRAT$
S[1] = x^2+y^2-1$ S[2] = x-y$
n = roots_interval(S, REAL, 0, B, x, y);
B[1,1];
S[1]; S[2];
"doubles: solved through an exact copy in fresh variables, none left";
_modenum = NUMDBL$
S[1] = x^2+0.5*y^2-1$
n = roots_interval(S, REAL, 0, B, x, y);
if (abs(B[2,1]^2-2/3) < 1e-14 && abs(B[2,3]^2-2/3) < 1e-14) then { "bracketed"; } else { "missed"; };
local_Xb_0;
S[1]; S[2];
