// Values modulo a prime in the dense representation, whose series of one
// variable are residue polynomials: products, sums, quotients by a residue
// (zero is error 302) and equality, a leading coefficient divisible by p,
// every residue width, and two variables.
_modenum = NUMRATMP$ _mode = POLPV$
if (Mod(x+1,7)*Mod(x+6,7) == Mod(x^2-1,7)) then { r = 1$ } else { r = 0$ }; r;
Mod(x+1,7)*Mod(x+6,7);
Mod(x+1,7) + Mod(6*x+6,7);
Mod(x^2+3*x,7) - Mod(x^2,7);
if (Mod(x+1,7) == Mod(3,7)) then { r = 1$ } else { r = 0$ }; r;
"divided by a residue, and by zero";
Mod(x+1,7)/Mod(3,7);
Mod(x+1,7)/Mod(0,7);
"a leading coefficient divisible by p leaves no term";
Mod(7*x^2+x+1, 7);
if (Mod(7*x^2+x+1, 7) == Mod(x+1, 7)) then { r = 1$ } else { r = 0$ }; r;
Mod(14*x^3+7*x+3, 7);
"products of every width";
Mod(3*x+5, 32749)*Mod(x-2, 32749);
Mod(x^2+2, 1073741789)*Mod(x+1, 1073741789);
"two variables";
Mod(x*y+1,7)*Mod(x+y,7);
if (Mod(x*y+1,7)*Mod(x+y,7) == Mod(x^2*y+x*y^2+x+y,7)) then { r = 1$ } else { r = 0$ }; r;
