// Truncations whose groups name variables held in homogeneous blocks, beside
// an outer variable or alone: a term stays when its degree in every group's
// variables (0 for those it lacks) is within the budget, as in the recursive
// modes; the product, the whole product by 1, a power and a quotient alike,
// on one worker and on four.
_affhomog = 1$
T = ({(x, t), 0})$
Tx = ({x, 1})$
Tmix = ({(x, t), 2}, {y, 1})$
Tneg = ({(x, y), -1}, {t, 2})$
Tall = ({(x, y, t), 3}, {x, 1})$
_mode = POLP$ t$
p = (1 + x + y + t)^3$
usetronc(T)$ r0 = p*p;
usetronc(Tx)$ rx = p*p$
usetronc(Tmix)$ rmix = p*p$
usetronc(Tall)$ q0 = (1 + x)/(1 - x*t - y*t)$
usetronc$
inithomogene(2, 6)$ varhomogene(x, y)$
macro cases {
  _cpu;
  p = (1 + x + y + t)^3$ W = p*p$
  usetronc(T)$ r = p*p; s = W*1; r - r0; s - r0;
  usetronc(Tx)$ p*p - rx; W*1 - rx; (1 + x + y + t)^6 - rx;
  usetronc(Tmix)$ p*p - rmix; W*1 - rmix;
  // no term has a negative degree in (x, y): nothing stays
  usetronc(Tneg)$ p*p; W*1;
  usetronc(Tall)$ (1 + x)/(1 - x*t - y*t) - q0;
  usetronc$
};
_mode = POLH$
_cpu = 1$ %cases;
_cpu = 4$ %cases;
