// numer and denom take a number, a series, a constant or a variable; every
// other kind of value is refused with an error naming it, and the session goes on.
t = ({x, 3})$
g = ({(x, y), 3})$
st = "abc"$
struct pt { u, v; }; pt p;
numer(2/6); denom(2/6);
numer(1 + x); denom(1 + x);
numer(x);
r = numer(t);
r = denom(g);
numer("abc");
denom(st);
numer(p);
macro numerof[a] { return numer(a); };
%numerof[st];
%numerof[4/6];
// A pair with coefficients takes only numbers and series as its coefficients.
canonvar((x, st, y, 2));
z = 5$
z;
