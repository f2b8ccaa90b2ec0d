// Truncated products whose cut leaves a variable without a term: the value no
// longer holds that variable, in every representation and numeric mode, on
// one worker and on four, as POLY gives it.
T = ({(x, y), 2}, {x, 2})$
macro cut {
  _mode; _modenum; _cpu;
  usetronc(T)$
  r = (1*x + 1/3*x^2 + 2*x)*(-5 + 1*x^2 + 7/4*y^2 + 1*x^2*y);
  r = (3*x)*(-5 + 7/4*y^2);
  r = (-5 + 7/4*y^2)*(3*x + x^2);
  r = (x + x*y^2)*(2 + y^2);
  usetronc$
};
macro workers {
  _cpu = 1$ %cut;
  _cpu = 4$ %cut;
};
macro modes {
  _mode = POLY$ %workers;
  _mode = POLP$ %workers;
  _mode = POLPV$ %workers;
  _mode = POLYV$ %workers;
};
_modenum = NUMRATMP$ %modes;
_modenum = NUMDBL$ %modes;
_modenum = NUMFPMP$ %modes;
_mode = POLY$ _modenum = NUMRATMP$ _cpu = 1$
