// Formatted numerical text files, reading: each conversion gives its column a
// kind (number or text) and a width; literal text and precisions are not read.
vnumR a, b$
f = "%e %e"$
read("d.dat", f, a, b);
writes(a, b);
f = "%5e%5e"$
read("w.dat", f, a, b);
writes(a, b);
f = "%5e %5e"$
read("w.dat", f, a, b);
writes(a, b);
f = "label %e %e"$
read("d.dat", f, a, b);
writes(a);
// text columns fill a string array, created when the name is new
f = "%s %e"$
read("s.dat", f, t, a);
t[1]; t[2];
writes(a);
readappend("s.dat", f, t, a);
t[4];
size(a);
f = "%3s%s %g"$
read("fixed.dat", f, u, t, a);
u[1]; u[2]; t[1]; t[2];
writes(a);
// D is an exponent in a free field only
f = "%e %e"$
read("x.dat", f, a, b);
writes(a);
f = "%7e %e"$
read("x.dat", f, a, b);
// conversions that do not match the targets
f = "%d"$
read("s.dat", f, a);
f = "%e %e"$
read("s.dat", f, a);
f = "%e"$
read("d.dat", f, a, b);
// a column read as text and as numbers
f = "%s %e"$
read("s.dat", f, (t, 2), (a, 2));
// a short line: skipped under skipbrokenlines, unlike the plain reader
f = "%e %e"$
read("short.dat", f, a, b);
_read = ("skipbrokenlines")$
read("short.dat", f, a, b);
writes(a, b);
_read = ()$
// a fixed first field of blanks makes the line blank
f = "%5e%e"$
read("blankdata.dat", f, a, b);
f = "%s"$
read("blankfirst.dat", f, t);
// a complex vector takes one conversion for both parts: the writer's two
// pair the second with the next target, or are one too many at the end
vnumC z$
f = "%e"$
read("cplx.dat", f, z);
writes(z);
f = "%e %e"$
read("cplx.dat", f, z, a);
writes(z);
read("cplx.dat", f, z);
// a number target must exist and hold vectors
read("cplx.dat", f, a, nothere);
s = "x"$
f = "%e %e"$
read("cplx.dat", f, a, s);
// a new text target cannot be appended to; a text target takes no indices
f = "%s %e"$
readappend("s.dat", f, nt, a);
t = vnumR[0, 0]$
read("s.dat", f, t[1], a);
// a column no target takes is passed over, whatever it holds
f = "%e"$
read("s.dat", f, (a, 2));
writes(a);
