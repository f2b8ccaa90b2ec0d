// Counted loops inside procedures stopped by a run-time error (172, a
// division by a series in an untruncated variable) free their frames,
// counters, bounds and the values made before the error (run with leak
// detection); the session goes on and the names keep their values.
keep = 1 + x$
macro plain { for j = 1 to 3 { s = keep/(1+x)$ }$ };
macro nested { for j = 1 to 2 { for k = j to 3 { t = keep^k$ t = t/(keep+x^2)$ }$ }$ };
macro callee[a, b] { return b/(a+x); };
macro calls { for j = 1 to 2 { %callee[j, keep]$ }$ };
macro local { private p; p = keep; for j = 1 to 2 { p = p*keep$ p = p/(1+x)$ }$ };
macro element { dim A[1:2]$ for j = 1 to 2 { A[j] = keep$ A[j] = A[j]/(1+x)$ }$ };
macro byref[v] { for j = 1 to 2 { v = keep^2$ v = v/(1+x)$ }$ };
macro value { for j = 1 to 2 { return keep/(1+x); }$ };
macro truncated { for j = 1 to 2 { T = ({y,2})$ usetronc(T)$ s = keep/(1+x)$ }$ usetronc$ };
%plain;
%nested;
%calls;
%local;
%element;
w = 0$ %byref[[w]];
w;
u = 2 + %value;
try { %plain; } catch { "caught"; };
usetronc$
_modenum = NUMRATMP$
%nested;
%truncated;
usetronc$
_mode = POLPV$
%nested;
%truncated;
usetronc$
keep;
