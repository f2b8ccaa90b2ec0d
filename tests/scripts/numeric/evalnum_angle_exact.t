// The angle of an exponential bound in the exact mode, integer and rational
// argument and phase: the refused calls and the computed ones keep no number
// of the exponential behind them (the leak checker runs on every script).
_modenum = NUMRATMP$
E = expi(t, 1, 0)$ F = expi(s, 1/3, 2/7)$
T = vnumR[0:1:2]$ Q = vnumQ(1, 2, 1)$
a = evalnum(E, REAL, (t, T), (y, T))$
try { a = evalnum(E + y, REAL, (t, T), (y, vnumR[1:2]))$ } catch { "vectors of two lengths"; };
try { a = evalnum(F + y, REAL, (s, T))$ } catch { "y has no value"; };
try { a = evalnum(F, COMPLEX, (s, Q))$ } catch { "an angle at exact points"; };
try { a = evalnum(F*E, COMPLEX, (s, T), (t, T), (t, T))$ } catch { "t valued twice"; };
a = evalnum(F, COMPLEX, (s, T))$
b = exp(I*(T/3 + 2/7))$
if (max(abs(a - b)) < 1e-14) then { "near"; } else { "far"; };
