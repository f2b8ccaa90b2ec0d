// Every operation that walks a series in 30,000 variables level by level:
// sum, product, copy and free, comparison, binary file, dense form. Naming more
// variables than a session holds is an error and the session goes on.
include "gen.t";
q = p + p$
q - 2*p;
m = 2*p$
m - q;
m = p*(v0 + v29999)$
c = p$
delete(c);
if (p == p) then { ok = 1; };
ok;
saveidentificateur(p, "big", "c");
b = load_filename("big")$
b - p;
_mode = POLP$
e = p + v0$
e - v0 - p;
_mode = POLY$
include "cap.t";
r = 1;
