// Numerical text files, reading: columns between blanks into vectors of the
// numeric mode, line ranges, read options, and the targets a read refuses.
v = vnumR(1, 3)$
w = vnumR[10 : 20]$
write("f.dat", v, w);
vnumR a, b, c$
read("f.dat", a, (b, 2));
writes(a, b);
// D exponents, the spellings of NaN and infinity, CR LF, lone CR, no last end
read("special.dat", a, b, c);
writes(a, b, c);
read("ends.dat", a);
writes(a);
// unreadable fields, a short line, a blank line inside the data
read("comma.dat", a);
read("letters.dat", a);
read("qnan.dat", a);
read("short.dat", a, b);
read("blank.dat", a, b);
// blank lines at the end are no data; an empty file empties the targets
read("trailing.dat", a, b);
writes(a, b);
read("empty.dat", a);
size(a);
// the read options: a broken line skipped, but never a short one
_read = ("skipbrokenlines")$
read("broken.dat", a, b);
writes(a, b);
read("short.dat", a, b);
read("blank.dat", a, b);
writes(a, b);
_read = ("skipemptylines")$
read("blank.dat", a, b);
writes(a, b);
_read = ()$
// line ranges; a bad range is refused before the file is opened
read("ten.dat", [3:5], a);
writes(a);
read("ten.dat", [1:10:4], a);
writes(a);
read("ten.dat", [8:], a);
writes(a);
read("ten.dat", [1:5:0], a);
read("ten.dat", [0:5], a);
read("ten.dat", [5:3], a);
// whole and partial blocks of values
read("l500.dat", a);
size(a); a[1]; a[500];
read("l501.dat", a, (b, 2));
size(a); a[500]; a[501]; b[499]; b[501];
read("l1000.dat", a);
size(a); a[499]; a[500]; a[501]; a[1000];
// a NUL byte ends the data like the end of the file
read("nul.dat", a);
writes(a);
// columns: a complex target takes two, an array of vectors consecutive ones,
// a column read twice serves both targets, fields after the last are ignored
vnumC z$
read("f.dat", z);
writes(z);
read("five.dat", (z, 5, 1));
writes(z);
t = vnumR[0, 0, 0]$
read("five.dat", (t, 2), (a, 3));
writes(t[1], t[2], t[3], a);
read("five.dat", (z, 2));
a = vnumR[-1 : -2]$
b = vnumR[7 : 8]$
readappend("f.dat", a, b);
writes(a, b);
// targets that hold no columns: nothing is read, the values live on
s = "x"$
q = vnumR(1, 2)$
read("f.dat", q, s);
read("f.dat", q, nothere);
read("f.dat", q, (t, 1), t2);
writes(q);
// another mode: read converts the target to the mode's vectors, readappend
// keeps the values; a failed read leaves the target as planning made it
_modenum = NUMFPMP$
_modenum_prec = 20$
read("comma.dat", q);
q;
_modenum = NUMDBL$
q = vnumR(1, 2)$
_modenum = NUMFPMP$
readappend("ten.dat", [9:10], q);
q;
afftab(q);
_modenum = NUMDBL$
