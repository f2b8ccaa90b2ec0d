// A pseudo-remainder by a divisor of small degree keeps no digits of the
// degrees it has passed: under a memory budget the resultant of degree 8192
// with coefficients of 1.6 million bits is computed, equal to the product of
// the other operand's values at the roots.
_modenum = NUMRATMP$
b = 10^300*x^8192 + x$
r = resultant((x+2^200)*(x-2), b, x)$
r - subst(b, x, -2^200)*subst(b, x, 2);
