// Numerical vectors from scripts: declarations, ranges, typed literals and
// conversions to the declared types, with their errors; the session goes on.
vnumR v, a([1:4]), b[1:2]([1:3])$
v; a; b; b[2];
vnumC w([1:2])$
w;
vnumR d([1:3]), d([1:4])$
d; size(d);
vnumR e([2:4])$
size(vnumR(0, 1, 0.25));
x = vnumR(0, 1, 0.25)$
afftab(x);
y = vnumR(1, 2)$
afftab(y);
vnumR(1, 0, 0.5);
vnumR(1, 2, 0);
// a count past every size is refused, not wrapped
vnumR(12, 456789012345678901234567890);
// a colon lengthens the vectors, a comma adds vectors
p = vnumR[1 : 2 : 3]$
typeof(p); afftab(p);
q = vnumR[1, 2, 3]$
typeof(q); size(q, 1); size(q[1]);
r = vnumR[1, 2 : 3, 4]$
afftab(r[1]); afftab(r[2]);
s = vnumR[p : 4]$
afftab(s);
z = vnumC[1 + 2*i : 3]$
typeof(z); afftab(z);
c = vnumC[p]$
typeof(c);
vnumR[i];
vnumR["s"];
vnumC["s"];
vnumR[z];
vnumR[1, 2 : 3];
// conversions to the declared types
m = vnumR(x)$
afftab(m);
mc = vnumC(x)$
typeof(mc);
vnumR(z);
vnumR("s");
1 + 1;
