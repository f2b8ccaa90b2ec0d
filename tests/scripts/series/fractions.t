// Rational fractions through fraction variables: values made before the
// declaration are rewritten, later ones computed as fractions.
s = x^2 + 1$
fracvar(x)$
s;
// a second declaration changes nothing
fracvar(x)$
s;
a = 1/(x+1);
a + 1;
a + (-a);
// the denominator of a sum with a double stays
a + 0.5;
a*(x+1);
// quotients and powers
(1/x)/(1/(x+1));
a^0;
a^2;
a^(-2);
// an integral exponent past 32 bits is refused, not wrapped
try { a^3000000000; } catch { "refused"; };
try { a^(-3000000000); } catch { "refused"; };
// derivation by the quotient rule
deriv(1/x, x);
deriv(x/(1+x), x);
// errors leave the session going
try { a/0; } catch { };
b = a;
b;
// exact integers: the gcd divides both parts
_modenum = NUMRATMP$
fracvar(w, v)$
u = 1/w$
u + u;
(w^2 - 1)/(w - 1);
// integration: the numerator over a denominator free of the variable
integ(w/(v + 1), w);
try { integ(1/(w + 1), w); } catch { };
// values in arrays and in procedure locals are rewritten as well: only a
// fraction divides here
dim T[1:3]$
T[1] = r^2 + 1$
T[2] = 3$
T[3] = "text"$
macro f { private loc; loc = r + 2$ fracvar(r)$ return 1/loc; };
%f;
1/T[1];
T[2];
// the parts are fractions over 1, as the session's own x is
f = (x-1)/(x+1)$
numer(f) - (x-1);
numer(f)*y;
denom(f)*x - x^2;
numer(f)/denom(f) - f;
