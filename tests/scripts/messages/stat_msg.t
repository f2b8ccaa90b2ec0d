// stat of a variable in the session's language, and msg with a format and
// no value after it.
s = 1 + x + y$
stat(x);
T = ({x, 5})$ usetronc(T)$
stat(x);
usetronc$
msg("done\n");
msg("two\tcolumns\n");
msg("done %g\n", 1);
msg "as it is\n";
