// Resultants of integer and rational series by primes, each minus the value
// GP's polresultant gives.
_modenum = NUMRATMP$
"two variables";
resultant(x^3+y*x+1, x^2-y^2*x+3, x) - (y^6+3*y^5+y^3-6*y^2-18*y+28);
resultant(x^2-y^2, x-y, x);
"three variables, degrees in x summing to 6 and to 5";
resultant(x^3+y*z*x+1, x^3+y+z, x) - (z^3*y^4 + (z^4+1)*y^3 + (3*z-3)*y^2 + (3*z^2-6*z+3)*y + z^3-3*z^2+3*z-1);
resultant(x^3+y*z*x+1, x^2+y+z, x) - ((z^2-2*z+1)*y^3 + (z^3-4*z^2+3*z)*y^2 + (-2*z^3+3*z^2)*y + z^3+1);
"four variables";
resultant(x^2+y*z+w, x+y-z*w, x) - ((y-z*w)^2+y*z+w);
"rational coefficients";
resultant(x^2/2+y, x/3-y, x) - (y^2/2+y/9);
"coefficients that need more primes than the largest coefficient alone asks for";
resultant(x-(1+y)^41, x^3+y, x) - ((1+y)^123 + y);
resultant(x-(1+y+z)^16, x^5+y+z, x) - ((1+y+z)^80 + y + z);
"modulo a prime, in four variables";
a = x^5+3*y*z*x^2-7*w*x+1+w$
b = x^4+y^2+z*w-5*x*y$
r = resultant(a, b, x)$
m = resultant(a, b, x, 10007)$
"the residues are those of the integer resultant";
Mod(m - r, 10007);
"with one processor";
_cpu = 1$
resultant(x^3+y*z*x+1, x^3+y+z, x) - (z^3*y^4 + (z^4+1)*y^3 + (3*z-3)*y^2 + (3*z^2-6*z+3)*y + z^3-3*z^2+3*z-1);
resultant(a, b, x, 10007) - m;
