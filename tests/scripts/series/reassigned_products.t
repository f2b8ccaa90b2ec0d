// A product assigned to the name of a series replaces it: the old value may
// go before the new one is built, but only where no operand reads it and the
// statement cannot fail any more. The value is the product's whatever the
// workers: in the exact mode its sum at a point equals the product of the
// operands' values there; each difference is zero.
for n = 1 to 2 {
  if (n == 1) then { _cpu = 1$ } else { _cpu = 4$ }$
  for m = 1 to 2 {
    if (m == 1) then { _modenum = NUMRATMP$ } else { _modenum = NUMDBL$ }$
    f = (1+x+y+z+t)^12$
    g = (1-x+2*y+z-3*t)^12$
    h = f*g$
    h = f*g$
    if (m == 1) then {
      coef_num(h, (x, 1), (y, 2), (z, -1), (t, 3)) - coef_num(f, (x, 1), (y, 2), (z, -1), (t, 3))*coef_num(g, (x, 1), (y, 2), (z, -1), (t, 3));
    }$
    p = h$
    h = g*f$
    h - p;
    // the target is an operand: its old value is read
    h = h*f$
    h - p*f;
    // a statement that fails keeps the old value
    try { h = f*"s"$ } catch { "refused"; };
    h - p*f;
    if (m == 1) then {
      // numbers beyond a word
      h = (f*10^20)*g$
      h - 10^20*p;
    }$
  }$
}$
