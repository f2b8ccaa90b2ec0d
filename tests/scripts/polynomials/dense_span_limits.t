// A dense array of one cell per degree is checked against memory before it is
// built: a sum whose union of degrees spans 2^31 (a constant added to
// x^-2^31 or x^(2^31-1), two far terms), a truncated quotient whose budget
// asks 2^31 cells, and the root finders, which work on dense arrays over the
// degrees 0..n, are each "size too large"; the neighbours that fit give their
// value and the session goes on. POLP refuses by the same rule, and the
// sparse forms keep far terms, but their roots, powers and quotients, which
// run on a dense copy, are refused alike.
macro sums { a = x^-2147483648 - 7; };
macro sumhigh { a = x^2147483647 + 1; };
macro farterms { a = x^2000000000 + x^-7; };
macro nearterms { a = x^3 + x^-7; a; };
macro quotient { T = ({x,2000000000})$ usetronc(T)$ a = 1/(1+x); };
macro quotientok { usetronc; T = ({x,3})$ usetronc(T)$ a = 1/(1+x); usetronc; a; };
macro rootsmono { n = roots_interval(x^2147483647, REAL, 0, R); };
macro rootsfar { n = roots_interval(x^2000000000 + 1, REAL, 0, R); };
macro rootsnum { n = roots_numeric(x^2147483647 - 1, REAL, 1, r, e, f); };
macro rootsok { n = roots_interval(x^3 - x, REAL, 0, R); n; };
macro sparsepow { a = 1 + x^2000000000$ b = a^-1; };
macro sparsediv { b = 1/(x^-1 + x^2000000000); };
macro sparseok { a = 1 + x^2$ T = ({x,4})$ usetronc(T)$ b = a^-1; usetronc; b; };
macro alive { b = 5; };
_mode = POLPV$
%sums;
%sumhigh;
%farterms;
%nearterms;
%quotient;
%quotientok;
%rootsmono;
%rootsfar;
%rootsnum;
%rootsok;
%alive;
_mode = POLP$
%sums;
%farterms;
%rootsmono;
%alive;
_mode = POLYV$
%farterms;
%sparsepow;
%sparsediv;
%sparseok;
%rootsmono;
%rootsfar;
%rootsnum;
%rootsok;
%alive;
_mode = POLY$
%rootsfar;
%rootsok;
%alive;
