// Queries and rearrangements of vectors: size, bounds, resize, sort,
// histogram, afftab and the quadrature of samples, with their errors.
x = vnumR(0, 1, 0.25)$
size(x);
size(x, 1);
inf(x, 1);
sup(x, 1);
inf(x, 2);
size(histogram(vnumR[0 : 0.5 : 1 : 2 : 3], vnumR[0 : 1 : 2]));
afftab(histogram(vnumR[0 : 0.5 : 1 : 2 : 3], vnumR[0 : 1 : 2]));
histogram(x, vnumR[1]);
histogram(x, vnumR[1 : 0]);
// a name never used before becomes a variable
size(fresh);
typeof(fresh);
// resize drops the old values
v = vnumR[5 : 6]$
resize(v, -1);
afftab(v);
resize(v, 3);
afftab(v);
resize(v, 2, 7);
afftab(v);
resize(v, 2, i);
resize(v, 2, "s");
resize(nothing, 2);
// sort by a key: the listed vectors follow the key's order
k = vnumR[3 : 1 : 2]$ a = vnumR[30 : 10 : 20]$ b = vnumR[7 : 8 : 9]$
sort(k, a, b);
afftab(a); afftab(b); afftab(k);
sort(k, x);
afftab(k);
sort(k);
afftab(k);
z = vnumC[1 : 2]$
sort(z);
T = vnumR[1, 2]$
sort(T);
afftab(T);
afftab(nothing);
// Simpson's rule on 5 samples of t^2 over [0, 1]
t2 = vnumR[0 : 0.0625 : 0.25 : 0.5625 : 1]$
integral(t2, 0.25, 2, R);
R;
integral(t2, 0.25, 2, R, "kahan");
integral(t2, 0.25, 2, R, "plain");
integral(t2, 0.25, 7, R);
1 + 1;
