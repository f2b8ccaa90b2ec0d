// Series and constants go to the binary and the formatted series files and
// come back, under their own names or from a file given by name.
_path = "d/"$
s = 1 + x - 2.5*x^2*y$
saveidentificateur(s);
! "od -An -c -N13 d/s.zlk";
saveidentificateurF(s, "sf", "text form");
s = 0$
loadidentificateur(s);
s;
t = loadf_filename("sf");
t - s;
c = 2.5$
saveidentificateurF(c);
saveidentificateur(c, "c2", "a constant");
c = 0$
loadidentificateurF(c);
c;
k = load_filename("c2");
k;
p = 2.5*x^2*y$
saveidentificateurF(p);
! "cat d/p.zlF";
z = 0$
saveidentificateurF(z, "z0");
! "cat d/z0.zlF";
badtype = 1$
loadidentificateurF(badtype);
badtype;
badline = 1$
loadidentificateurF(badline);
badline;
old = 5$
loadidentificateur(old);
old;
new = 5$
loadidentificateur(new);
new;
missing = 5$
loadidentificateurF(missing);
missing;
w = "text"$
saveidentificateur(w);
w = load_filename("w");
saveidentificateur(s, "./././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././s");
saveidentificateur(s, "././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././././ss");
ss = load_filename("ss");
ss - s;

// cut array files are refused with the array reader's error; the session goes on
arr = load_filename("arr");
arr = loadf_filename("arr");
ss - s;
