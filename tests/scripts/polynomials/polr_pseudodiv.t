/* Division with remainder by a polynomial in an inner variable, in the four
   representation modes: x*y^3 = x*y*(y^2 + 1) - x*y, so each mode prints
   the quotient x*y, the remainder -x*y and two zeros. */
macro d { div(x*y^3, y^2+1, q, r)$ q; r; q - x*y; r + x*y; };
_modenum = NUMRATMP;
_mode = POLPV; %d;
_mode = POLYV; %d;
_mode = POLY; %d;
_mode = POLP; %d;
