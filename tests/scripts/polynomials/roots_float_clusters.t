/* Real roots of floating polynomials: a repeated root that is no binary
   fraction ends as one cluster interval instead of halving for ever, an
   irrational root gets bounds on both sides of it, a NaN or
   an infinite coefficient is refused, and a monomial needs no isolation; in
   every floating mode and representation, with and without workers. */
n = log(-1.0)$ f = -log(0.0)$
macro r {
  roots_interval((3*x-1)^2, REAL, 0, R)$ R[1,1]; R[2,1];
  roots_interval((3*x-1)^2*(x-2), REAL, 0, R)$ R[1,2]; R[2,2];
  roots_interval((5*x+1)^3*(7*x-3)^2, REAL, -1, R)$ R[1,1]; R[1,2];
  try { roots_interval(x^2 + n*x - 1, REAL, 0, R); } catch { "refused"; };
  try { roots_interval(x^2 + f*x - 1, REAL, 0, R); } catch { "refused"; };
  try { roots_interval(f*x^2 - 1, REAL, 0, R); } catch { "refused"; };
  roots_interval(x^100000, REAL, 0, R)$ R;
  roots_interval(x^100000*(x-1), REAL, 0, R)$ R[1,1]; R[1,2];
};
macro modes {
  _mode = POLPV$ %r;
  _mode = POLYV$ %r;
  _mode = POLY$ %r;
  _mode = POLP$ %r;
};
_modenum = NUMDBL$ %modes;
_modenum = NUMFPMP$ %modes;
_modenum = NUMQUAD$ %modes;
_modenum = NUMDBLINT$ %modes;
_cpu = 1$
_modenum = NUMDBL$ %modes;
// a double bound on each side of an irrational or non-binary root
macro e {
  roots_interval((x^2-7)*(x+3)*(x-1)*(9*x+2), REAL, 0, R)$
  if (R[1,2] < R[2,2] && R[1,3] < R[2,3] && R[1,4] < R[2,4]) then { "apart"; } else { "one point"; };
};
macro e4 { _mode = POLPV$ %e; _mode = POLYV$ %e; _mode = POLY$ %e; _mode = POLP$ %e; };
_modenum = NUMDBL$ %e4;
_modenum = NUMQUAD$ %e4;
// the exact isolation sets the factor x^m apart as well
_modenum = NUMRATMP$
roots_interval(x^100000, REAL, 0, R)$ R[1,1]; R[2,1];
roots_interval(x^100000*(x-1)*(x+2), REAL, 0, R)$ R[1,1]; R[1,2]; R[1,3];
_modenum = NUMDBL$
"alive";
