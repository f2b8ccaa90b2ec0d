// Substitution and evaluation of series whose powers lie at the ends of the
// 32-bit range. A negative power replaced by a value that cannot divide is
// refused before any power of the value is built; x^-2^31 replaced by y keeps
// its power; two powers 2^32 - 1 apart (x^-2^31 and x^(2^31-1)) give their
// values by subst, by one value or an array of values, and by evaluation at a
// point or over vectors (whole vectors, and the compiled evaluator past 500
// points); on the unit circle, where a power that wrapped gives another
// value, they agree with the exponentials. The dense forms hold such powers
// only alone: their walks end at either end of the range.
macro refused { s = subst(x^-1000000, x, y+1); };
macro refusedlow { s = subst(x^-2147483648, x, y+1); };
macro lowest { s = subst(x^-2147483648, x, y); s; };
macro negative { s = subst(x^-3 + x, x, 2*y); s; T = ({y,3})$ usetronc(T)$ s = subst(x^-2, x, 1+y); usetronc; s; };
macro far { p = 2 + x^2147483647 + x^-2147483648$ subst(p, x, -1); subst(p, x, 1); coef_num(p, (x, -1)); E1 = 2 + exp(I*2147483647) + exp(-I*2147483648)$ if (abs(subst(p, x, exp(I)) - E1) < 1e-4) then { "near"; } else { "far"; }; if (abs(coef_num(p, (x, exp(I))) - E1) < 1e-4) then { "near"; } else { "far"; }; };
macro farvec { X = vnumR(-1, 1, 0.5)$ afftab(evalnum(p, REAL, (x, X))); X = vnumR(-1, 1, 0.002)$ v = evalnum(p, REAL, (x, X))$ v[1]; v[1001]; Tt = vnumR(0, 1, 0.001)$ Ex = exp(I*Tt)$ ref = 2 + exp(I*2147483647*Tt) + exp(-I*2147483648*Tt)$ if (max(abs(evalnum(p, COMPLEX, (x, Ex)) - ref)) < 1e-4) then { "near"; } else { "far"; }; if (max(abs(evalnum(p, COMPLEX, (x, Ex[1:400])) - ref[1:400])) < 1e-4) then { "near"; } else { "far"; }; };
macro fartwo { q = 2 + x^2147483647*y + x^-2147483648*y^2$ coef_num(q, (x, -1), (y, 3)); Y = vnumR(1, 3, 0.002)$ w = evalnum(q, REAL, (x, X), (y, Y))$ w[1]; w[1001]; };
macro fararray { dimvar Z[1:2]$ dim V[1:2]$ V[1] = -1$ V[2] = 3$ r = 2 + Z[1]^2147483647*Z[2] + Z[1]^-2147483648*Z[2]^2$ subst(r, Z, V); V[1] = exp(I)$ if (abs(subst(r, Z, V) - (2 + 3*exp(I*2147483647) + 9*exp(-I*2147483648))) < 1e-3) then { "near"; } else { "far"; }; };
macro dense { coef_num(x^2147483647, (x, -1)); coef_num(x^-2147483648, (x, -1)); subst(x^2147483647, x, -1); subst(x^-2147483648, x, -1); };
macro alive { b = 5; };
_mode = POLY$
%refused;
%refusedlow;
%lowest;
%negative;
%far;
%farvec;
%fartwo;
%fararray;
%alive;
_mode = POLYV$
%refused;
%refusedlow;
%lowest;
%negative;
%far;
%farvec;
%fartwo;
%fararray;
%alive;
_mode = POLP$
%refused;
%refusedlow;
%lowest;
%negative;
%dense;
%alive;
_mode = POLPV$
%refused;
%refusedlow;
%lowest;
%negative;
%dense;
%alive;
