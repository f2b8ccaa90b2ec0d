// Truncations whose groups name variables held in d'Alembert blocks, beside
// an outer variable or alone: a term stays when its degree in every group's
// variables (0 for those it lacks) is within the budget, as in the recursive
// modes; the product, the whole product by 1 and a power alike, on one worker
// and on four.
_info off$
s = z + zb + w + wb + t$
varconj((z, zb))$
varconj((w, wb))$
Tz = ({z, 1})$
Tmix = ({(z, t), 2}, {wb, 1})$
Tneg = ({(z, zb), -1})$
_mode = POLH$ inithdal(4, 12)$ varhdal(z, zb, w, wb)$ _mode = POLP$
p = (1 + z*zb + w*wb*t + z*wb)^2$
q = (1 - zb*w + t*z*zb)*z$
usetronc(Tz)$ rz = p*q$ sz = p^2$
usetronc(Tmix)$ rmix = p*q$ smix = p^2$
usetronc$
W = p*q$
_mode = POLH$
hp = p$ hdal(hp)$ hq = q$ hdal(hq)$ hW = W$ hdal(hW)$
// the results back in the terms of the recursive form, and compared there
macro back {
  invhdal(r)$ invhdal(s)$ invhdal(u)$ invhomogene(r)$ invhomogene(s)$ invhomogene(u)$ _mode = POLP$
};
macro cases {
  _cpu;
  _mode = POLH$ usetronc(Tz)$ r = hp*hq$ s = hW*1$ u = hp^2$
  usetronc$ %back; r - rz; s - rz; u - sz;
  _mode = POLH$ usetronc(Tmix)$ r = hp*hq$ s = hW*1$ u = hp^2$
  usetronc$ %back; r - rmix; s - rmix; u - smix;
  // no term has a negative degree in (z, zb): nothing stays
  _mode = POLH$ usetronc(Tneg)$ hp*hq; hW*1;
  usetronc$
};
_cpu = 1$ %cases;
_cpu = 4$ %cases;
rz;
