// Hostile answers of the outside program: each get fails alone or gives its
// value, and the session goes on.
maple;
end;
// Empty arrays have no value here.
maple_get(m0)$
maple_get(m1)$
maple_get(v0)$
maple_get(l0)$
// An answer that never ends its document fails after a pause.
maple_get(open)$
maple;
1+1;
end;
// A long list is read at once.
maple_get(long)$ long;
long[29999] + long[30000];
// Values put and got back: a double keeps every digit, a residue (which
// MathML has no form for) is refused rather than sent as an integer.
d = 0.1 + 0.2$ e = d$ maple_put(d)$ d = 0$ maple_get(d)$ d - e;
z = (0.1 + 0.2)*(1 + i/3)$ w = z$ maple_put(z)$ z = 0$ maple_get(z)$ z - w;
// An interval comes back with the same bounds, not wider.
_modenum = NUMDBLINT$
a = <0.1|0.2>$ b = a$ maple_put(a)$ a = 0$ maple_get(a)$
if (a == b) then { "same bounds"; } else { "wider"; };
// A vector of doubles comes back with the same doubles, not with the
// midpoints of their decimals' enclosures.
v = vnumR[0.1 : 1/3 : 0.7 : 1e-300]$ u = v$ maple_put(v)$ v = 0$ maple_get(v)$ max(abs(v - u));
_modenum = NUMDBL$
// A numerical vector comes back as a vector, an array as an array.
v = vnumR[0.1 : 2 : 3]$ u = v$ maple_put(v)$ v = 0$ maple_get(v)$ typeof(v); max(abs(v - u));
c = vnumC[1 : 2*i]$ b = c$ maple_put(c)$ c = 0$ maple_get(c)$ typeof(c); max(abs(c - b));
dim t[1:2]$ t[1] = x + 1$ t[2] = 3$ maple_put(t)$ t = 0$ maple_get(t)$ typeof(t); t[1]; t[2];
_modenum = NUMRATMP$
m = Mod(5, 7)$ maple_put(m)$ m;
r = Mod(x+3, 7)$ maple_put(r)$ r;
_modenum = NUMDBL$
"alive";
