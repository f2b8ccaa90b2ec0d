// The gcd of a series and a constant: the gcd of the constant and the
// series' content, in either order; a zero takes the other operand.
_modenum = NUMRATMP$
gcd(6*x*y, 4);
gcd(4, 6*x*y + 10*y);
gcd(6*x, 4);
gcd(-6*x*y, -4);
gcd(7, 6*x*y);
gcd(0, 6*x*y) - 6*x*y;
gcd(6*x*y, 0) - 6*x*y;
gcd(0, 0);
gcd(12*x^2*y + 18*z, 30) - 6;
// modulo a prime a non-zero constant is a unit
gcd(Mod(6*x*y, 7), Mod(4, 7)) - Mod(1, 7);
// the operands are unchanged
a = 6*x*y$ b = 4$ g = gcd(a, b)$ a - 6*x*y; b - 4;
// rational coefficients have no gcd here
gcd(x/2, 4);
