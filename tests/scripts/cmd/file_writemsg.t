// file_writemsg: a formatted message into a file open for writing, with the
// conversions of msg; a value that does not print names its argument.
f = file_open("m.txt", write)$
file_writemsg(f, "plain text\n");
file_writemsg(f, "x=%g n=%d %%\n", 2.5, 7);
file_writemsg(f, "%g and %g\n", 1, "t");
msg("%g and %g\n", 1, "t");
file_writemsg(f, "%g\n");
file_close(f);
g = file_open("m.txt", read)$
file_writemsg(g, "x");
file_writemsg(f, "x");
file_writemsg(s, "x");
! "cat m.txt";
