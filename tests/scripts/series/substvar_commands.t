// Variables replaced by variables: the result follows the session's order of
// variables, merging terms that meet. A pair given twice is a run-time error:
// the statement fails (a try block catches it) and nothing is assigned.
w = y + t$
s = (1+x)^2*(1+2*z)$
substvar(s, (x, y));
substvar(s, (x, z));
substvar(s, (x, t), (z, y));
substvar(s, (x, y), (x, y));
substvar(s, (x, y), (x, t));
s;
_mode = POLP$
p = substvar(s, (z, t))$
_mode = POLY$
p;
substvar(s, (x, y)) - (1+y)^2*(1+2*z);
r = 0$
r = substvar(s, (x, y), (x, t))$
r;
try { r = substvar(s, (x, y), (x, y)); } catch { "caught"; };
r;
substvar(2.5, (x, y));
// Powers replaced: x^2 by a value, the lower powers kept or split.
p = x^5 + x^2 + x$
substpow(p, x, 2, y, 0);
substpow(p, x, 2, 1 + z, 0);
q = 1/x^3 + 1$
substpow(q, x, 2, y, 1);
substpow(q, x, 2, y, 0);
substpow(q, x, 2, 0, 1);
try { substpow(q, x, 2, 0, 0); } catch { "caught"; };
substpow(p, x, 0, y, 0);
substpow(p, 2*x, 2, y, 0);
substpow(3, x, 2, y, 0);
_mode = POLP$
substpow(p, x, 2, 1 + z, 0) - substpow(p, x, 2, 1 + z, 0);
d = substpow(p, x, 2, y, 0)$
_mode = POLY$
d;
