// The road of a user running zelk from shell scripts: locations, files, the
// library, procedures' names.
include "main.t";
_path = "data/"$
s = 1 + x$
saveidentificateur(s, "keep")$
load_filename("keep") - s;
saveidentificateurF(s, "keepf")$
loadf_filename("keepf") - s;
_path = ""$
vnumR c1, c2$ read("c.csv", c1, c2);
_userlibrary_path = "userlib/"$
%cube[2];
cube(2);
_userlibrary_path = ""$
s = 5$ macro expser[n] { s = n$ return n; }; e = %expser[4]$ s;
macro g[n] { s = 1$ for t = 1 to n { s = s + %g[n - 1]$ }; return s; };
%g[2];
macro h[n] { private s, t; s = 1$ for t = 1 to n { s = s + %h[n - 1]$ }; return s; };
s = 5$ %h[2]; s;
