// Declarations with ranges and steps, the size and bounds of each dimension,
// literals row by row, and elements and ranges read and assigned with every
// bound checked.
dim a[1:9:3];
dim a[1:10:3]$
size(a, 1);
dim b[5:1];
dim c[1:5:0];
dim t[1:3, 0:4:2]$
size(t, 2);
inf(t, 2);
sup(t, 2);
inf(t, 3);
size(t, 3);
typeof(t);
t;
// the comma separates the columns of a row, the colon starts a new row
m = [1, 2, 3 : 4, 5, 6]$
size(m, 1);
size(m, 2);
m[1, 3];
m[2, 1];
u = [1 : 2 : 3]$
u;
v = [1, 2 : 3, 4]$
v[1, 2];
dim e[1:5]$
e[1] = 10$ e[2] = 20$ e[3] = 30$ e[4] = 40$ e[5] = 50$
size(e[2:4], 1);
inf(e[2:4], 1);
w = e[1:5:2]$
w;
w[1]; w[2]; w[3];
e[0];
e[2:7];
e[4:2];
e[1:5:0];
dim q[1:3, 1:4]$
q[2];
q[2, 7];
q[1:2, 7];
q[1, 2, 3];
r = q[2, :]$
r;
dim s3[1:2, 1:3, 1:4]$
size(s3[1, ...], 1);
size(s3[1, ...], 2);
// a range not written in the dimension's step fills every record
dim g[1:9:2]$
g[1] = 1$ g[3] = 3$ g[5] = 5$ g[7] = 7$ g[9] = 9$
h = g[3:7]$
h;
h[1]; h[2]; h[3];
e[2:3] = 7$
e[2]; e[3]; e[4];
f = e$
f[3] = x$
e[3];
f[3];
k = [1, "a"];
k2 = ["a", 1];
z = [1, 2 : 3];
// a range list with an item that is not a bound fails, nothing of it kept
dim b[0:2, 5:6]$
b[1,5][3, x, 1:2];
b[1,5][1:2, (x+1)];
b[1:2, (x+1)];
b[1,5][x][1:2, 3];
b[0,5] = 3$
b[0,5];
