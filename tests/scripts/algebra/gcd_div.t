// The word gcd over the integers and modulo a prime, and the Euclidean
// division of values modulo a prime by div(a, b, q, r).
_modenum = NUMRATMP$
g = gcd(Mod(x^2-1,7), Mod(x-1,7));
gcd(x^2-1, x-1);
"monic modulo p, whatever the leading coefficients";
gcd(Mod(3*x^2-3,7), Mod(2*x+5,7));
gcd(Mod((x+1)^3*(x+2), 32771), Mod((x+1)^2*(x+3), 32771));
"a constant gives 1, zero gives the other operand made monic";
gcd(Mod(x^2+1,7), Mod(3,7));
gcd(Mod(x^2+1,7), 5);
gcd(5, Mod(x^2+1,7));
gcd(Mod(3*x+1,7), Mod(0,7));
gcd(Mod(x^2+1,7), Mod(x+1,7));
"dense representation";
_mode = POLP$
gcd(Mod(x^2-1,7), Mod(x^2+2*x+1,7));
_mode = POLY$
"refused: different primes, widths, a series";
gcd(Mod(x^2-1,7), Mod(x-1,11));
gcd(Mod(x^2-1,7), Mod(x-1,32771));
gcd(Mod(x^2-1,7), x-1);
"division";
div(Mod(x^3+2*x+1,7), Mod(x^2+1,7), q, r)$ q; r;
div(Mod(x^3+2*x+1,7), 3, q, r)$ q; r;
div(Mod(x^3+2*x+1,7), Mod(x^2+1,11), q, r);
div(Mod(x^3+2*x+1,7), x^2+1, q, r);
"both values live on";
g;
q;
