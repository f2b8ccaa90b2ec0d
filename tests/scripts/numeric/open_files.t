// Numerical columns of open file values: written while open for writing, read
// while open for reading, each read going on where the last one stopped.
v = vnumR(1, 3)$
w = vnumR[10 : 20]$
f = file_open("c.dat", write)$
file_write(f, v, w)$
file_write(f, "%g %g\n", v, w)$
file_close(f)$
! "cat c.dat";
g = file_open("c.dat", read)$
vnumR a, b$
file_read(g, [1:3], a, (b, 2))$
writes(a, b);
file_readappend(g, [1:2], a, (b, 2))$
writes(a, b);
file_readappend(g, a, (b, 2))$
size(a); size(b); a[6]; b[6];
// at the end of the file: nothing more to read
file_read(g, a);
size(a);
// a file closed, open for writing, or not a file at all
file_read(f, a);
h = file_open("c.dat", write)$
file_read(h, a);
file_write(g, v);
file_close(h)$
file_close(g)$
file_read(g, a);
x = 3$
file_read(x, a);
file_write(x, v);
file_close(x);
