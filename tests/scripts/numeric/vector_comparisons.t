// Element-wise comparisons into vectors of 1 and 0, selections by them, the
// refused pairs, and the extremes of lists of values.
v = vnumR[1:2:3]$
writes(select(v > 1, v));
writes(select(2 <= v, v));
writes(select(v != 2, v));
try { ?(v > i); } catch { };
try { ?(i < v); } catch { };
try { ?(v == i); } catch { };
try { ?(vnumR[1:2:3] == vnumR[1:2:3:4]); } catch { };
try { ?(vnumC[1:2] > vnumC[1:2]); } catch { };
min(2, 1, 1);
max(1, 2);
min(v);
max(vnumR[3:7:1]);
// the exact vectors have no comparisons and no selection
_modenum = NUMRATMP$
q = vnumQ(0, 1, 1/3)$
min(q);
w = vnumR(1, 4)$
try { select(w > 0, q); } catch { };
try { ?(q == q); } catch { };
// an identity over 20000 MPFR elements at 100 digits, in parallel blocks
_modenum = NUMFPMP$ _modenum_prec = 100$
m = vnumR(1, 20000)$
max(abs(sin(m)^2 + cos(m)^2 - 1));
