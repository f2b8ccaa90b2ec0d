// Exponentials of series within the degree truncation: exact in the exact
// modes, the constant part through the number kind's own exponential.
_modenum = NUMRAT$
T = ({x, 3})$ usetronc(T)$
exp(x);
exp(2*x + x^3);
T5 = ({x, 5})$ usetronc(T5)$
exp(x^2);
exp(0);
// the constant part is a series in the next truncated variable
T2 = ({x, 3}, {y, 2})$ usetronc(T2)$
exp(x + y);
try { exp(1/x); } catch { "negative power of x"; };
try { exp(x + z); } catch { "z not truncated"; };
try { exp(x^-2*y + 1); } catch { "negative power of x"; };
_modenum = NUMDBL$
exp(2 + x) - exp(2)*exp(x);
usetronc;
try { exp(x); } catch { "x not truncated"; };
exp(1);
// Random series in two truncated variables, exact in GMP rationals:
// exp(a) exp(b) = exp(a + b), exp(p)^2 = exp(2p), the series of log(1 + q)
// against powers, and the derivative p' exp(p) (kept to the degree the
// derivative is exact to).
_modenum = NUMRATMP$
T = ({x, 5}, {y, 4})$ usetronc(T)$
bad = 0$
for k = 1 to 10 {
  p = 0$ q = 0$
  for a = 0 to 3 { for b = 0 to 2 {
    if (a + b > 0) then {
      p = p + (random(8) - 4)/(1 + random(3))*x^a*y^b$
      q = q + (random(8) - 4)/(1 + random(3))*x^a*y^b$
    };
  }; }$
  if (exp(p)*exp(q) - exp(p + q) != 0) then { bad = bad + 1$ p; q; };
  if (exp(p)*exp(-p) - 1 != 0) then { bad = bad + 1$ p; q; };
  if (exp(p)^2 - exp(2*p) != 0) then { bad = bad + 1$ p; q; };
  L = 0$ for n = 1 to 9 { L = L + (-1)^(n + 1)*q^n/n$ }$
  if (exp(L) - (1 + q) != 0) then { bad = bad + 1$ p; q; };
  if (exp(L/2) - (1 + q)^(1/2) != 0) then { bad = bad + 1$ p; q; };
  if (exp(-3*L) - (1 + q)^(-3) != 0) then { bad = bad + 1$ p; q; };
  if (x*deriv(exp(p), x) - x*deriv(p, x)*exp(p) != 0) then { bad = bad + 1$ p; q; };
  // the same exponential in doubles, compared at a point
  e = exp(p)$
  _modenum = NUMDBL$
  d = subst(subst(exp(p) - e, x, 1/3), y, 1/5)$
  if (abs(d) > 1e-12) then { bad = bad + 1$ p; };
  _modenum = NUMRATMP$
}$
bad;
// a budget past what memory holds is refused before anything is allocated
TB = ({x, 2000000000})$ usetronc(TB)$
try { exp(x); } catch { "budget too large"; };
