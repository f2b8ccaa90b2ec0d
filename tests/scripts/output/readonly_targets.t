// A target the user could not write in place is refused by every writer,
// with a numbered error; the older file stays as it was.
p = (1+x)^2$
v = vnumR(1, 3)$
dim t[1:2]$ t[1] = p$ t[2] = 3$
sauve_tex(p, "w/p.tex");
sauve_c(p, "w/p.c");
sauve_fortran(p, "w/p.f");
sauve_ml(p, "w/p.ml");
ecriture("w/printed.txt");
f = file_open("w/opened.txt", write);
write("w/v.txt", v);
writebin("w/v.bin", "%e", v);
saveidentificateur(p, "w/s", "c");
saveidentificateurF(p, "w/s", "c");
saveidentificateur(t, "w/t", "c");
! "sh -c 'ls -A w; grep -c older w/*'";
