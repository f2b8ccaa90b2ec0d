/* Numeric roots of exact polynomials with the real-only flag: the midpoints
   of isolating intervals of width 2^-51 as exact rationals, their radii and
   flags, the same from the integer and the rational kind, in every
   representation mode and with or without parallel work. No real root gives
   the count 0 and the constant 0 in each name, and the session goes on. */
macro s { n=roots_numeric(x^2-2, REAL, 1, r, e, f); r[1]*2^52; r[2]*2^52; e[1]*2^52; e[2]*2^52; f[1]; f[2];
  roots_numeric(2*x^2/3-4/3, REAL, 1, q, d, g); q[1]-r[1]; q[2]-r[2]; d[1]-e[1];
  m=roots_numeric(x^2+1, REAL, 1, r, e, f); r; e; f; };
_modenum = NUMRATMP;
_mode = POLPV; %s;
_mode = POLYV; %s;
_mode = POLY; %s;
_mode = POLP; %s;
_cpu = 1;
_mode = POLPV; %s;
_mode = POLP; %s;
"after";
