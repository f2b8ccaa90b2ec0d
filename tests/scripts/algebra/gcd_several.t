// The gcd of values modulo a prime in several variables: monic in the
// kernel's order of the variables, contents split off, the dense
// representation and one worker alike, and a prime too small for the
// evaluation points the gcd needs.
_modenum = NUMRATMP$
g = gcd(Mod((x+y+1)*(x-y), 1073741789), Mod((x+y+1)*(x+2*y), 1073741789));
gcd(Mod(x*y+1, 7), Mod(x*y-1, 7));
"a 16-bit prime";
gcd(Mod((x*y-3)*(x+y^2), 32749), Mod((x*y-3)*(x-y), 32749));
"contents and a common factor in three variables";
gcd(Mod(6*(x+y)*z^2*(z+1), 1073741789), Mod(4*(x+y)*(x-y)*z*(z+1)^2, 1073741789));
gcd(Mod(y*(x+1), 1073741789), Mod(x*y*(y+1), 1073741789));
gcd(Mod((x*z+y)^2*(y+z), 101), Mod((x*z+y)*(y-z)*(x+1), 101));
"a level with a single point, whose image holds an extra factor: the check finds it";
gcd(Mod(-560*x^3*y^3*z^4 - 1088*x^3*y^2*z^2, 44617), Mod(-1376*x^3*y^4*z^4 - 1312*x^2*y^4*z^3 + 416*x^4*y^2*z^2, 44617));
"equal operands";
gcd(Mod(3*x*y^2+z, 1073741789), Mod(3*x*y^2+z, 1073741789));
"the prime 7 has too few points for degree 10: error 723, the session goes on";
gcd(Mod((x+y^10+1)*(x+2), 7), Mod((x+y^10+1)*(x+3), 7));
gcd(Mod((x+y^10+1)*(x+2), 1073741789), Mod((x+y^10+1)*(x+3), 1073741789));
"dense representation";
_mode = POLP$
gcd(Mod((x+y+1)*(x-y), 1073741789), Mod((x+y+1)*(x+2*y), 1073741789));
_mode = POLY$
"one worker";
_cpu = 1$
gcd(Mod((x*z+y)^2*(y+z), 101), Mod((x*z+y)*(y-z)*(x+1), 101));
"the value lives on";
g;
