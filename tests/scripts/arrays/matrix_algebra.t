// Matrix products, inverses and the element-wise operators of arrays.
dim a[1:2,1:3]$ a[1,1]=1$ a[1,2]=2$ a[1,3]=3$ a[2,1]=4$ a[2,2]=5$ a[2,3]=6$
dim b[0:2,5:6]$ b[0,5]=1$ b[0,6]=0$ b[1,5]=0$ b[1,6]=1$ b[2,5]=1$ b[2,6]=1$
// rows of the left operand, columns of the right one
p = a . b$
p;
p[1,5]; p[2,6];
dim v[1:3]$ v[1]=1$ v[2]=0$ v[3]=-1$
q = a . v$
q; q[2];
dim r[1:1,1:2]$ r[1,1]=2$ r[1,2]=3$
o = v . r$
o; o[3,2];
dim s[1:2,1:2]$ s[1,1]=1$ s[1,2]=0$ s[2,1]=0$ s[2,2]=1$
v . s;
// the inverse: LAPACK in doubles, exact in rationals
dim m[1:2,1:2]$ m[1,1]=4$ m[1,2]=7$ m[2,1]=2$ m[2,2]=6$
w = m^(-1)$
w[1,2];
_modenum = NUMRATMP$
dim m[1:2,1:2]$ m[1,1]=4$ m[1,2]=7$ m[2,1]=2$ m[2,2]=6$
w = m^(-1)$
w[1,2]; w[2,1];
_modenum = NUMDBL$
dim z[0:1,0:1]$ z[0,0]=4$ z[0,1]=7$ z[1,0]=2$ z[1,1]=6$
y = z^(-1)$
y; y[0,0];
dim g[1:2,1:2]$ g[1,1]=1$ g[1,2]=2$ g[2,1]=2$ g[2,2]=4$
g^(-1);
m^2;
dim t[1:2,1:2]$ t[1,1]="a"$ t[1,2]="b"$ t[2,1]="c"$ t[2,2]="d"$
t^(-1);
dim st[1:3:2,1:3:2]$ st[1,1]=1$ st[1,3]=0$ st[3,1]=0$ st[3,3]=1$
st^(-1);
// element by element: bounds kept when equal, else renumbered from 1
dim c[1:3]$ c[1]=1$ c[2]=2$ c[3]=3$
dim d[0:2]$ d[0]=10$ d[1]=20$ d[2]=30$
e = c + d$
e; e[1];
f = d + d$
f; f[0];
dim h[1:4]$ h[1]=1$ h[2]=1$ h[3]=1$ h[4]=1$
c + h;
c - h;
c * h;
c / h;
k = c * (x + 1)$
k[2];
l = (x + 1) - c$
l[3];
// comparisons into 1 and 0, and selections by them
n = ?(c < d)$
n[1]; n[3];
n = ?(c == 2)$
n[2];
n = ?(2 == c)$
n[1];
u = ?(c >= 2) : c : 0$
u[1]; u[3];
tx = ?(c > 1) : "big" : "small"$
tx[1]; tx[3];
"alive";
