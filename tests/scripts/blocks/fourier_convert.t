// Series into Fourier blocks over the declared box and back; the coefficient
// and exponent tables, their inverses, and what they refuse.
initcf((x, 5, -2))$
s = convcf(x^-2 + 2*x^5 + x^6)$
cfcoef_tabexp(s, C, E)$
size(C); C[1]; C[8];
v = E[1]$ v[1]; v[8];
// a variable declared twice: the declaration before stays
initcf((x, 0, 2), (x, 1, 3));
s = convcf(x^5)$ cfcoef_tabexp(s, C, E)$ size(C);
initcf((x, -2, 2))$
s = convcf(3 + x - 5*x^3)$
cfcoef_tabexp(s, C, E)$
writes(C);
v = E[1]$ writes(v);
// x^3 was outside the box
invcf(convcf(3 + x - 5*x^3));
initcf((x, 1, 3))$
s = convcf(2 + x)$ cfcoef_tabexp(s, C, E)$ writes(C);
// a polynomial in a later variable sits at exponent 0 of an earlier one,
// outside its range here
initcf((x, 1, 1), (y, 0, 1))$
invcf(convcf(y + 3*x + 2*x*y));
invcf(convcf(5*y));
initcf((x, 0, 1), (y, 0, 1))$
t = convcf(y + x*y)$ cfcoef_tabexp(t, C, E)$ writes(C);
// back and forth gives the same block
u = convcf(invcf(t))$ cfcoef_tabexp(u, D, F)$ writes(D);
initcf((x, 0, 1), (y, 5, 7))$
t = convcf(x*y^5 + 2*y^7)$ cfcoef_tabexp(t, C, E)$
v = E[1]$ writes(v);
v = E[2]$ writes(v);
// the inverse from a vector and from an array of the declared size
b = invcfcoef_tabexp(C)$ cfcoef_tabexp(b, D, F)$ writes(D);
a = vnumR[1:3]$
invcfcoef_tabexp(a);
dim T[1:6]$
T[1] = 1$ T[2] = 2/3$ T[3] = 0$ T[4] = 0$ T[5] = 0$ T[6] = 4$
b = invcfcoef_tabexp(T)$ cfcoef_tabexp(b, D, F)$ D[2]; D[6];
T[3] = "a"$
b = invcfcoef_tabexp(T)$ cfcoef_tabexp(b, D, F)$ D[2]; D[3];
T[1] = "a"$
b = invcfcoef_tabexp(T)$ b;
// a variable marked by an earlier declaration but outside this one: that
// part of the series stays as it was
initcf((x, 0, 1), (q, 0, 1), (y, 0, 1))$
delete(q)$
initcf((x, 0, 2))$
z = convcf(1 + x*y)$ z;
// homogeneous blocks are refused
_mode = POLP$
inithomogene(2, 2)$
varhomogene(g, k)$
h = 1 + g$
homogene(h)$
convcf(h);
_mode = POLY$
// a box of more than 2^31 - 1 elements is refused; the session goes on
initcf((x, -40000, 40000), (y, -40000, 40000))$
convcf(x*y);
1 + 1;
// without a declaration the imports are refused
initcf((r, 0, 1))$
delete(r)$
invcfcoef_tabexp(a);
