// A variable is created by its first use; deleting it turns the series that
// depend on it into 0 under their own names.
s = 1 + x;
x;
delete(x);
s;
x;
// Names a procedure or a loop declares private live in its frame; other new names
// are global.
macro f { private p; p = 5; q = p + 1; return q; };
r = %f$
p;
q;
for k = 1 to 2 { private t; t = k$ };
t;
// A value copied from a deleted name stays.
u = 3$ v = u$ delete(u);
v;
try { delete(v, v); } catch { v; };
