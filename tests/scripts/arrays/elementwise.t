// Functions of arrays act on every element: a new array for a named one, the
// named one left as it was; one failing element fails the whole operation.
dim a[1:3]$ a[1] = 1.$ a[2] = 2.$ a[3] = 4.$
b = cos(a)$
b[1];
typeof(b);
b;
a[1];
c = sqrt(a)$
c[3];
l = [1., 4. : 9., 16.]$
d = exp(log(l))$
d[2, 1];
dim m[0:4:2, 1:2]$
m[0, 1] = 1$ m[0, 2] = -2$ m[2, 1] = 3$ m[2, 2] = -4$ m[4, 1] = 5$ m[4, 2] = -6$
n = abs(m)$
n;
n[4, 2];
// the elements of series go through the series' own operations
p = [x^2 + y, x*y^3]$
q = deriv(p, x)$
q[1, 1];
q[1, 2];
// an element outside the function's domain or of the wrong kind: the
// operation fails and the array keeps its values
a[2] = x^2$
e = cos(a);
e;
a[2];
a[2] = "text"$
f = sqrt(a);
a[1];
a[3];
