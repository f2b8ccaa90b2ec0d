// An interval keeps its width: a leading term of the rest divided by a
// divisor's wide leading coefficient never cancels, and the Euclidean division
// would go on for ever. Refused at once in every representation mode and
// interval mode; a division whose steps cancel exactly still divides, the
// names keep their values and the session goes on.
macro d {
  q = 1$ r = 2$
  try { div(3*x^2 + 1, 3*x + 1, q, r); } catch { "refused"; };
  try { s1 = (1+x+y)^3$ s2 = s1*(1+x)^1$ div(s1, s2, q, r); } catch { "refused"; };
  q; r;
  div(x^2 + 2*x + 1, x + 1, q, r)$ q; r;
};
macro modes {
  _mode = POLY$ %d;
  _mode = POLP$ %d;
  _mode = POLPV$ %d;
  _mode = POLYV$ %d;
};
_modenum = NUMDBLINT$ %modes;
_modenum = NUMQUADINT$ %modes;
// the fuzzer's statements, under a truncation that empties y and z (of budget 0)
_modenum = NUMDBL$ _mode = POLY$
s1 = (1+x+y)^3$
_cpu = 2$ subst(s1, x, y+100000);
_mode = POLYV$ T = ({x, 12}, {(y, z), 0})$ usetronc(T)$ s1 = s1$ s2 = s1*(1+x)^1$
_modenum = NUMDBLINT$
try { div(s1, s2, q, r)$ } catch { "refused"; };
usetronc$ _cpu = 1$
"alive";
