// Powers of series by exponents that are not small non-negative integers:
// Miller's recurrence within the degree truncation, exact in the exact modes.
_modenum = NUMRAT$
T = ({x, 3})$ usetronc(T)$
(1+x)^(1/2);
// the square root of a series is its power 1/2
sqrt(1 + x) - (1+x)^(1/2);
(x^2)^(1/2);
(x^2)^(-1);
(1+x)^(-2);
try { (x^3)^(1/2); } catch { "(x^3)^(1/2)"; };
B = ({x, 2})$ usetronc(B)$
(x*(1+x))^(-1);
0^0;
(1+x)^0;
(1+x)^1;
// a real exponent of a polynomial needs every variable it expands in truncated
try { (1+x+y)^(1/2); } catch { "y not truncated"; };
_modenum = NUMDBL$
(2+x)^0.5 - (2+x)^(1/2);
// a complex exponent: exp(expo*log(base)) for a number, refused for a series
2^i - exp(i*log(2));
try { (1+x)^i; } catch { "(1+x)^i"; };
usetronc;
try { (1+x)^(1/2); } catch { "x not truncated"; };
try { (1+x)^(-1); } catch { "x not truncated"; };
// an exponent past 2^31 - 1 is not a product: the exact power cannot be held
try { a = (1+x)^(2^31); } catch { "(1+x)^(2^31)"; };
try { a = x^(2^31); } catch { "x^(2^31)"; };
1^(2^31);
2^0.5;
// a complex interval raised to a real interval; a pair of kinds with no power
// names both
_modenum = NUMDBLINT$ (1+i)^(1/2);
_modenum = NUMRATMP$ try { (1+i)^(1/2); } catch { "no power of these kinds"; };
(1+i)^2;
// Random series in two truncated variables, exact in GMP rationals: real and
// negative powers against products of powers (the constant terms are sixth
// powers, so that the roots stay exact).
_modenum = NUMRATMP$
T = ({x, 5}, {y, 4})$ usetronc(T)$
bad = 0$
for k = 1 to 12 {
  p = (1 + random(2))^6$
  for a = 0 to 3 { for b = 0 to 2 {
    if (a + b > 0) then { p = p + (random(8) - 4)/(1 + random(3))*x^a*y^b$ };
  }; }$
  r = p^(1/2)$ if (r*r - p != 0) then { bad = bad + 1$ p; };
  if (sqrt(p) - r != 0) then { bad = bad + 1$ p; };
  r = p^(1/3)$ if (r*r*r - p != 0) then { bad = bad + 1$ p; };
  if (p^(1/2)*p^(1/3) - p^(5/6) != 0) then { bad = bad + 1$ p; };
  if (p^(-3)*p^3 - 1 != 0) then { bad = bad + 1$ p; };
  if (p^(-1)*p^(-1) - p^(-2) != 0) then { bad = bad + 1$ p; };
  // lowest degrees 1 in both variables: the result starts at degree -2
  q = x*y*p$
  if (q^(-2)*x^2*y^2 - p^(-2) != 0) then { bad = bad + 1$ p; };
}$
bad;
