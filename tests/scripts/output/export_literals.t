// Each double of an export in the digits that read back as it, the powers
// of an angle's exponential in C as products (pow would drop the imaginary
// part), a fraction in TeX in every display style, and a long fraction in
// one Fortran statement.
_path = "./"$
s = 1/2 + 5/7*y + x/3$
sauve_fortran(s, "s.f");
! "cat s.f";
sauve_c(s, "s.c");
! "cat s.c";
sauve_tex(s, "s.tex");
! "cat s.tex";
X = expi(lam, 1, 0)$
p = 0.3 + 2*e*X^2 + e^2/X$
sauve_c(p, "p.c");
! "cat p.c";
fracvar(x)$
r = (x + 1)/(x + 2) + 3*y^2$
_affdist;
sauve_tex(r, "r.tex");
! "cat r.tex";
_affdist = 4$
sauve_tex(r, "r4.tex");
! "cat r4.tex";
_affdist = 7$
_affvar = (y)$
sauve_tex(r, "r7.tex");
! "cat r7.tex";
_affdist = 2$
// one fraction of 46 + 2 terms: one statement, none restarts inside the brackets
q = (1 + x)^45/(x^2 + 3)$
sauve_fortran(q, "q.f");
! "grep -c ^.....& q.f";
! "grep -c q=q q.f";
// 40 fractions: the statements end between two of them
q = (1 + y)^39/(x + 2)$
sauve_fortran(q, "q.f");
! "grep -c q=q q.f";
! "grep -A1 -m1 q=q q.f";
