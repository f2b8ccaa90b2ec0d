// Exports through the commands, and the shell escape showing what they wrote.
_path = "./"$
c = 0$
sauve_tex(c, "c.tex");
! "cat c.tex";
_affdist = 1$
s = 2.5*x^2*y - x + 1$
sauve_tex(s, "s.tex");
! "cat s.tex";
sauve_ml(s, "s.ml");
! "cat s.ml";
sauve_fortran(s, "s.f");
! "cat s.f";
sauve_c(s, "s.c");
! "cat s.c";
_affdist = 2$
sauve_tex(s, "s2.tex");
! "cat s2.tex";
_affdist = 6$
sauve_fortran(s, "s6.f");
sauve_c(s, "s6.c");
! "cmp s.f s6.f";
! "cmp s.c s6.c";
_affdist = 1$
// a value without a TeX form writes no file (the listing below has no w.tex)
w = "text"$
sauve_tex(w, "w.tex");
sauve_fortran(s, "missing/s.f");
! "echo no; touch injected";
! "ls";
! "no_such_program_here";
// semi-distributed TeX and MathML: one row per monomial in the display variables
_affvar = (x)$
_affdist = 6$
sauve_tex(s, "s6.tex");
! "cat s6.tex";
_affdist = 7$
sauve_tex(s, "s7.tex");
! "cat s7.tex";
sauve_ml(s, "s7.ml");
! "cat s7.ml";
