// The Euclidean division cancels the leading term of the rest at each step: a
// divisor whose leading coefficient is NaN or infinite, or a NaN met on the way,
// would never cancel it. Refused in every representation and floating mode; the
// names keep their values and the session goes on.
n = log(-1.0)$ f = -log(0.0)$
macro d {
  q = 1$ r = 2$
  try { div(x^2 + 1, n*x + 1, q, r); } catch { "refused"; };
  try { div(x^2*y + 1, f*x*y + 1, q, r); } catch { "refused"; };
  try { div(n*x^2 + 1, x + 1, q, r); } catch { "refused"; };
  try { div(x^2 + 1, x + n, q, r); } catch { "refused"; };
  q; r;
  div(x^2 + 1, 2*x + 1, q, r)$ q; r;
};
macro modes {
  _mode = POLY$ %d;
  _mode = POLP$ %d;
  _mode = POLPV$ %d;
  _mode = POLYV$ %d;
};
_modenum = NUMDBL$ %modes;
_modenum = NUMFPMP$ _modenum_prec = 20$ %modes;
_modenum = NUMDBLINT$ %modes;
"alive";
