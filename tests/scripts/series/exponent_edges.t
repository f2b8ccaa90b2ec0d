// Exponents at the ends of the 32-bit range: a dense walk reaches degree
// 2^31 - 1 and stops there, and a result that would hold an exponent past
// either end (a derivative of x^-2^31, an integral of x^(2^31-1), a division
// by a power of x) is a numbered error; the session and its values go on.
// The same cases in every representation, one per line so that each error
// drops only its own statement.
macro walk { a = x^2147483647$ a; a/x - x^2147483646; (x^2147483646 + a)*(x^-1 + x^-2); a*y - y*a; };
macro derlow { deriv(x^-2147483648, x); };
macro dertwo { deriv(x^-2147483648*y + y^2, x); };
macro derok { deriv(x^-2147483647, x); deriv(x^2147483647, x); deriv(y^3*x^-2147483648, y); };
macro integhigh { integ(x^2147483647, x); };
macro integok { integ(x^2147483646, x); };
macro divlow { x^-2147483648/x; };
macro divhigh { x/x^-2147483648; };
macro alive { a - x^2147483647; b = 5; };
_mode = POLY$
%walk;
%derlow;
%dertwo;
%derok;
%integhigh;
%integok;
%divlow;
%divhigh;
%alive;
_mode = POLP$
%walk;
%derlow;
%derok;
%integhigh;
%integok;
%divlow;
%divhigh;
%alive;
_mode = POLPV$
%walk;
%derlow;
%derok;
%integhigh;
%integok;
%divlow;
%divhigh;
%alive;
_mode = POLYV$
%walk;
%derlow;
%dertwo;
%derok;
%integhigh;
%integok;
%divlow;
%divhigh;
%alive;
