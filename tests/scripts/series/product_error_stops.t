// An error raised inside a product ends the whole product at once: the rest
// of these products would take hours. The statement fails; the session and
// its values go on.
_mode = POLY$
y$ z$ x$
a = (1 + y)^249 * (1 + y^250)^3 * (1 + z)^149 * (1 + z^150)$
// the pair of constant terms alone gives an exponent outside 32 bits
p = a + x^-2000000000$
b = a + x^-1000000000$
_cpu = 1$
try { q = p*p$ } catch { "the product stopped"; };
try { q = p^2$ } catch { "the power stopped"; };
// a division by zero on one worker of a parallel loop ends the products that
// the other workers are computing
_cpu = 4$
macro work[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private s; if (j == 1) then { s = (1 + y)^100$ s = 1/0$ } else { s = b*b$ }; }; }; return n; };
try { %work[4]; } catch { "the loop stopped"; };
// the values computed before live on
p - b - x^-2000000000 + x^-1000000000;
