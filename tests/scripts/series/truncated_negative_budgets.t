// Truncations whose budgets are negative, and operands with negative powers:
// a term stays when its degree in the variables of every group (0 for those
// it lacks) is at most the group's budget, whatever the order of the
// variables, in every representation and numeric mode, on one worker and on
// four; the product and its whole product by 1 alike.
x$ y$
X = expi(th, 1, 0)$
Ty = ({y, -1})$ Tx = ({x, -1})$
Txy = ({(x, y), 1})$ Tneg = ({(x, y), -1})$
TX = ({X, -1})$ TX0 = ({X, 0})$
Tdiv = ({(x, y), 1}, {x, 4})$
// y's terms in x are y-free: they go (x outermost, y seen last)
W = (x + y)*(x + 1)$
L = (x + y^-1)*(x + 1)$
// y^3*x^-2 has degree 1 in (x, y), y^-1*x^-2 degree -3
A = y^3 + y$ B = x^-2 + 1$ V = A*B$
P = (X + 1/X + 1)*(X + 2)$
// x^2*y^-1 has degree 1 in (x, y): the quotient keeps it
N = x^2*y^-1 + y$ D = 1 + x$
// nothing is free of x, whose budget is below 0: a number's quotient keeps
// nothing either, nor do the real powers
Tq = ({x, -2}, {(z, x), 2}, {y, 2})$ E = 1 + 3*y + 3*z$
// w^2*u^-1 has degree 1 in (u, w): the quotient by a divisor with w^-1 keeps it
Tz = ({w, 2}, {(u, w), 1}, {v, 0})$ F = 1 - u^-1 - v^-1*w^-1$ G = 1 + 2*v - 2*w^-1$
macro cases {
  _mode; _modenum; _cpu;
  usetronc(Ty)$
  (x + y)*(x + 1);
  W*1;
  (x + y^-1)*(x + 1);
  L*1;
  (x + y^-1)^3;
  usetronc(Tx)$
  (x + y)*(y + 1);
  (x^-1 + y)*(y + 1);
  usetronc(Txy)$
  A*B;
  V*1;
  usetronc(Tneg)$
  A*B;
  V*1;
  // every term of a logarithm or an exponential of x + y has a degree of 0
  // or more in (x, y): none stays
  log(1 + x + y);
  log(2 + x + y);
  exp(x + y);
  usetronc(TX)$
  (X + 1/X + 1)*(X + 2);
  P*1;
  (x + X^-1)*(1 + x);
  (X + 1/X)^2;
  // the squares' cuts must not lose X^2, which X^-2 brings back to X^0
  usetronc(TX0)$
  (X + 1/X)^4;
  usetronc(Tdiv)$
  N/D;
  usetronc(Tq)$
  1/E;
  E^-1;
  E^(1/2);
  usetronc(Tz)$
  F/G;
  usetronc$
};
macro workers {
  _cpu = 1$ %cases;
  _cpu = 4$ %cases;
};
macro modes {
  _mode = POLY$ %workers;
  _mode = POLP$ %workers;
  _mode = POLPV$ %workers;
  _mode = POLYV$ %workers;
};
_modenum = NUMRATMP$ %modes;
_modenum = NUMDBL$ %modes;
_mode = POLY$ _modenum = NUMRATMP$ _cpu = 1$
// a product of two numbers carries no variable: never cut
usetronc(Ty)$
2*3;
usetronc$
// beside eps as a truncated variable, its numbers written as powers of eps:
// x*y^-1 has degree 0 in (x, y), and nothing is free of x under its budget -1
_modenum = NUMDBL$
Ea = 0.001*x + y^-1$ Eb = x + 0.5*y$ Ec = 1 + y^-1 + 0.001*y$ Ed = 1 + y$
Te = ({sereps, 2}, {(x, y), 0})$ Tf = ({sereps, 1}, {x, -1}, {y, 2})$
usetronc(Te)$
Ea*Eb;
Ec*Ed;
usetronc(Tf)$
Ec*Ed;
usetronc$
