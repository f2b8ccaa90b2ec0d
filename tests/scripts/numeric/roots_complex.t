/* Complex roots of numeric polynomials: x^2+1 gives i and -i within their
   radii, all flags 0; REAL in a floating mode says it computes every complex
   root and gives the three real roots of x^3-2*x+1; a zero root stays
   exact; the MPFR mode at 60 digits; and the numeric leaves of POLPV. */
_modenum = NUMDBL;
n = roots_numeric(x^2+1, COMPLEX, 0, Z, E, F);
n; F[1]; F[2];
if ((abs(Z[1]-I) <= E[1] && abs(Z[2]+I) <= E[2]) || (abs(Z[1]+I) <= E[1] && abs(Z[2]-I) <= E[2])) then { "i and -i within the radii"; } else { Z; E; };
if (E[1] > 0 && E[1] < 1E-13 && E[2] > 0 && E[2] < 1E-13) then { "small positive radii"; } else { E; };
m = roots_numeric(x^3-2*x+1, REAL, 0, Z, E, F);
m; F[1]+F[2]+F[3];
r1 = (sqrt(5)-1)/2$ r2 = -(sqrt(5)+1)/2$
ok = 0$
for j = 1 to 3 { if (abs(Z[j]-1) <= E[j] || abs(Z[j]-r1) <= E[j] || abs(Z[j]-r2) <= E[j]) then { ok = ok+1$ }; };
ok;
n = roots_numeric(x^3-x, COMPLEX, 0, Z, E, F);
n; Z[1]; E[1]; F[1];
_modenum = NUMFPMP$ _digits = 60$
n = roots_numeric(x^5-2, COMPLEX, 0, Z, E, F);
ok = 0$
for j = 1 to 5 { if (abs(Z[j]^5-2) < 1E-55 && E[j] < 1E-55 && F[j] == 0) then { ok = ok+1$ }; };
n; ok;
_modenum = NUMDBL$
_mode = POLPV$ n = roots_numeric(x^2+1, COMPLEX, 10, Z, E, F);
n;
if (abs(Z[1]*Z[1]+1) < 1E-14 && abs(Z[2]*Z[2]+1) < 1E-14 && abs(Z[1]+Z[2]) < 1E-14) then { "i and -i"; } else { Z; };
