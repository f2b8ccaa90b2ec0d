// The gcd of series with integer coefficients in several variables: coprime
// inputs, contents, powers of a common factor, the first table prime
// unlucky or dividing gamma or a content, coefficients that need several
// primes, three variables and the sign of the result, one worker, and what
// the gcd refuses with the session and its values going on.
_modenum = NUMRATMP$
gcd(x+y, x-y);
gcd(6*(x+y), 4*(x+y)*(x-y)) - 2*(x+y);
gcd((x+y+1)^5*(x-2*y)^3, (x+y+1)^2*(3*x+y)^4) - (x+y+1)^2;
"modulo 1073741827 the cofactors meet: the result is still x+y+1";
gcd((x+y+1)*(x+y), (x+y+1)*(x+y+1073741827));
"1073741827 divides a content, then gamma";
gcd(1073741827*(x+y)*(x-y), (x+y)*(x+2*y));
gcd((1073741827*x*y+1)*(x+y), (1073741827*x*y+1)*(x-y)) - (1073741827*x*y+1);
"coefficients above one prime, three variables, a negative leading coefficient";
gcd((2^100*x+3*y)*(x+y)^2, (2^100*x+3*y)*(x-y)) - (2^100*x+3*y);
gcd(-(x+y*z)*(x-z), (x+y*z)*(y+1));
gcd(-(x+y*z), -(x+y*z)*(y+z^2));
"constants";
gcd(6, 4);
"one worker";
_cpu = 1$
gcd((x+y+1)*(x+y), (x+y+1)*(x+y+1073741827));
gcd((x*y*z-2*z+1)^2*(x+z), (x*y*z-2*z+1)*(x-y)^2) - (x*y*z-2*z+1);
"refused: a bound past the prime table (720), a negative power (921), rationals and doubles (668)";
g = 1$
g = gcd(2^400000*x+y, 2^400000*x*y+1);
g = gcd(x^(-1)*y+x, x*y);
g = gcd(x/2+y, x-y);
_modenum = NUMDBL$ g = gcd(x+y, x-y);
"the value lives on";
g;
