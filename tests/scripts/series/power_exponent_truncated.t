// The exponents of a power are bounded by what the truncation keeps, not by
// the exponent times the degree: under ({x, 2}) any power keeps degree 2.
TT = ({x, 2})$ usetronc(TT)$
(1 - 4*x^2)^1073741824;
(1 - 4*x^2)^1073741823;
(1 - 4*x^2)^3000000000;
(1 - 4*x^2 + y)^2;
_modenum = NUMRATMP$
(1 + x)^(10^12);
// a negative power of x gives the budget back: the bound stays
try { (x^-3 + x)^1073741824; } catch { "refused"; };
usetronc$
// without a truncation the exponents of the result leave the 32-bit integers
try { (1 - 4*x^2)^1073741824; } catch { "refused"; };
"alive";
