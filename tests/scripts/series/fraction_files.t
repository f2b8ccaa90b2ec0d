// Fractions through series files and exports: saved in both file forms and
// read back equal; a damaged fraction block is refused and nothing is read;
// the exports in the inline styles and TeX in the semi-distributed one; the
// coefficient table; sereps by a variable of the fraction leaves it as it is.
_path = "./"$
fracvar(x)$
s = (x + 1)/(x + 2);
p = y*s + 3*y^2$
t = s$ saveidentificateur(s)$ s = 0$ loadidentificateur(s)$ s - t;
t = s$ saveidentificateurF(s)$ s = 0$ loadidentificateurF(s)$ s - t;
q = p$ saveidentificateur(p)$ p = 0$ loadidentificateur(p)$ p - q;
q = p$ saveidentificateurF(p)$ p = 0$ loadidentificateurF(p)$ p - q;
! "cat p.zlF";
try { loadidentificateurF(b1); } catch { };
try { loadidentificateurF(b2); } catch { };
_affdist = 1$
sauve_tex(s, "s.tex");
! "cat s.tex";
// the numerator's terms carry the monomial the fraction stands on
sauve_tex(p, "p.tex");
! "cat p.tex";
sauve_ml(p, "p.ml");
! "cat p.ml";
sauve_fortran(p, "p.f");
! "cat p.f";
sauve_c(p, "p.c");
! "cat p.c";
// the coefficient table over y, and over the variable of a denominator
coef_tab(p, A, B, y)$
A[1]; B[1]; A[2]; B[2];
try { coef_tab(s, A, B, x); } catch { };
// a numerator in a listed variable that ranks before the polynomial above
// the fraction, and a listed denominator variable in the same place
fracvar(v)$
u = w*(x^2 + 3*x)/(v + 1) + w^2$
coef_tab(u, A, B, x, w)$
A[1]; B[1]; A[2]; B[2]; A[3]; B[3];
try { coef_tab(u, A, B, v, w); } catch { };
_affdist = 6$
_affvar = (y)$
sauve_tex(p, "p6.tex");
! "cat p6.tex";
// the denominator holds the display variable
_affvar = (x)$
try { sauve_tex(s, "s6.tex"); } catch { };
_affdist = 1$
z = sereps(s, x, 0.5)$ z - s;
s;
p;
