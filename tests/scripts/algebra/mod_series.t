// mod of a series by a number: the remainder of each coefficient, with the
// sign of the coefficient as for numbers (the quotient rounded toward zero),
// the zero remainders dropped; a modulus that is not a real number, or zero,
// is refused as for numbers.
mod(7*x + 12, 5);
(7*x + 12) mod 5;
mod(-8, 5); mod(8, -5);
_modenum = NUMRATMP$
mod(7*x + 12, 5);
(7*x + 12) mod 5;
mod(-7*x^2*y + 10*x + 3, 5);
mod(5*x + 13, 5);
mod(5*x + 10, 5);
mod(7*x/2 + 1, 2);
"each coefficient as the number alone gives it";
s = -13*x^3 + 22*x^2*y - 9*y + 4$
holds = 1$
for k = 0 to 3 { for j = 0 to 1 { if (coef_ext(mod(s, 7), (x, k), (y, j)) != mod(coef_ext(s, (x, k), (y, j)), 7)) then { holds = 0$ }; }; }$
holds;
"refused";
mod(x + 1, 0);
mod(x + I, 2);
mod(x + 1, x);
