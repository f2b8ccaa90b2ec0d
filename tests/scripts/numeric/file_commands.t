// The numerical-file commands check their arguments before the readers and
// writers run; after a refused argument the session and its values live on.
// What is written reads back exactly, and a read list takes its columns.
x = vnumR(1, 10)$
y = vnumR(1, 10)$
vnumR a, b$
// a series, a bare number or a name not yet defined has no column to write
write("f.dat", s + 1);
write("f.dat", 2, x);
write("f.dat", x, s + 1);
write("f.dat", x, 3);
writes(2);
writes(x, nothing);
// a value that is neither a format nor a column
write("f.dat", s, x);
// column numbers start at 1
read("f.dat", a, (b, 0));
read("f.dat", a, (b, 2, -1));
write("f.dat", x, y);
write("f.dat", [2:10:2], x);
write("f.dat", "%g\n", x);
writes(x);
writebin("g.dat", "%g", x);
write("f.dat", x, y);
read("f.dat", a, (b, 2));
readappend("f.dat", x, (y, 2), (a, 1));
readbin("g.dat", "%g", b);
size(x); size(a); size(b);
// what is written reads back exactly; columns 1, 3 and then the next free one
u = vnumR(1, 10) / 7$
uu = exp(u)$
write("f.dat", u, uu)$
read("f.dat", a, (b, 2));
sum(abs(a - u)) + sum(abs(b - uu));
write("f.dat", vnumR[1 : 2], vnumR[3 : 4], vnumR[5 : 6], vnumR[7 : 8]);
vnumR z$
read("f.dat", x, (y, 3), z);
writes(x, y, z);
