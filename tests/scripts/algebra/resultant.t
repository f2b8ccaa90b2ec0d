// The resultant of two series in a variable, resultant(a, b, x), and modulo
// a prime, resultant(a, b, x, p): known values over the integers and the
// rationals, the symmetric residues modulo p, operands free of x, and the
// refusals of the modulus and of the operands.
_modenum = NUMRATMP$
"in two variables, three and with rational coefficients";
resultant(x^2+y, x-y^2, x) - (y^4+y);
resultant(x^3+y*x+1, x^2-y^2*x+3, x) - (y^6+3*y^5+y^3-6*y^2-18*y+28);
resultant(x^3+y*z*x+1, x^3+y+z, x) - (z^3*y^4 + (z^4+1)*y^3 + (3*z-3)*y^2 + (3*z^2-6*z+3)*y + z^3-3*z^2+3*z-1);
resultant(x^2/2+y, x/3-y, x) - (y^2/2+y/9);
"in another variable than the first";
resultant(x^2+y, x-y^2, y) - (x-x^4);
resultant(x+1, y^2+x, y) - (x+1)^2;
resultant(y^2+x, x+1, y) - (x+1)^2;
"in x alone: a number";
resultant(x^2-1, x-2, x);
resultant(3*x^2-1, 2*x-2, x);
resultant(x^2/2-1, x-2, x);
"a constant c against a polynomial of degree n in x: c^n";
resultant(x^3+y, 2, x);
resultant(y+1, x^2+y, x);
"neither depends on x: one, zero when an operand is zero";
resultant(y, y+1, x);
resultant(0, y+1, x);
resultant(y+1, 0, x);
resultant(2, 3, x);
resultant(0, 3, x);
"every representation gives the same resultant";
_mode = POLP$ resultant(x^2+y, x-y^2, x) - (y^4+y);
_mode = POLPV$ resultant(x^2+y, x-y^2, x) - (y^4+y);
resultant(x^2-1, x-2, x);
_mode = POLYV$ resultant(x^2+5*y, x-y^2, x, 7) - (y^4-2*y);
_mode = POLY$
"modulo a prime: symmetric residues";
resultant(x^2+5*y, x-y^2, x, 7) - (y^4-2*y);
resultant(x^2+5*y, x-y^2, x, 7);
resultant(x^2-1, x-5, x, 7);
resultant(x^2+y, x-y^2, x, 1073741789) - (y^4+y);
"modulo p, zero is a residue: one unless an operand is 0 mod p";
resultant(y, y+1, x, 7);
resultant(7*y, y+1, x, 7);
resultant(3, 5, x, 7);
resultant(14, 5, x, 7);
"the operands and the caller's order live on";
a = x^2+y$ b = x-y^2$ r = resultant(a, b, x, 7)$
a; b; r; y*x + r;
"the modulus: 605 out of 3 .. 1073741823, 604 when not prime";
resultant(x^2+y, x-y^2, x, 1);
resultant(x^2+y, x-y^2, x, 0);
resultant(x^2+y, x-y^2, x, 2);
resultant(x^2+y, x-y^2, x, -3);
resultant(x^2+y, x-y^2, x, 1073741824);
resultant(x^2+y, x-y^2, x, 1073741823);
resultant(x^2+y, x-y^2, x, 9);
resultant(3, 5, x, 2);
"rational coefficients modulo p: 602";
resultant(x^2/2+y, x-y^2, x, 7);
"a negative power of x: 232, reported once";
resultant(x^(-1)+y, x-y, x);
resultant(x-y, x^(-1)+y, x, 7);
resultant(x^(-1), x^(-2), x);
"the session lives on";
r;
"under doubles no number is an integer modulo p: 602";
_modenum = NUMDBL$
resultant(x^2+5*y, x-y^2, x, 7);
resultant(x^2+y, x-y^2, x) - (y^4+y);
resultant(x^2-1, x-2, x);
_modenum = NUMRATMP$
"x inside homogeneous blocks: 233";
_mode = POLP$
inithomogene(2, 5)$
varhomogene(a1, b1)$
h = a1*b1 + 1$
homogene(h)$
resultant(h, a1 - 1, a1);
resultant(b1 - 1, h, a1);
resultant(h, x - 1, x) - h;
"a rational fraction: 271";
fracvar(x)$
f = 1/(x+1)$
resultant(f, x - y, x);
resultant(x - y, f, x);
resultant(f, x - 1, x);
resultant(f, x - 1, x, 7);
