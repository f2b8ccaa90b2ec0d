// A name that starts at the root is the file itself for every file command,
// wherever the search path points; a relative name is still put under it.
home = _path$
_path = home + "other/"$
p = (1+x)^2$
saveidentificateur(p, home + "sub/abs", "c");
saveidentificateurF(p, home + "sub/abs", "c");
q = load_filename(home + "sub/abs");
r = loadf_filename(home + "sub/abs");
q - p;
r - p;
sauve_tex(p, home + "sub/p.tex");
sauve_ml(p, home + "sub/p.ml");
sauve_c(p, home + "sub/p.c");
sauve_fortran(p, home + "sub/p.f");
ecriture(home + "sub/w.dat");
print(7);
close;
lecture(home + "sub/w.dat");
read;
close;
sauve_c(p, "rel.c");
! "ls sub other";
! "cat sub/p.c";
