// Fourier blocks through series files, exports and coefficient tables: a
// block saved in both file forms reads back with the same table; a file cut
// short is refused and nothing is read; the exports write every non-zero
// element with its exponents; the tables split blocks along their
// variables; calculus in a variable a block does not hold.
_path = "./"$
initcf((z, -2, 2))$
F = convcf(2 + z - 3*z^-2)$
cfcoef_tabexp(F, C, E)$ writes(C);
G = F$ saveidentificateur(F)$ F = 0$ loadidentificateur(F)$
cfcoef_tabexp(F, C, E)$ writes(C);
saveidentificateurF(F)$ F = 0$ loadidentificateurF(F)$ F - G;
F = convcf(F)$ cfcoef_tabexp(F, C, E)$ writes(C);
! "cat F.zlF";
// a file that ends inside the block's box
D = 7$
try { loadidentificateur(D); } catch { };
D;
o_ = a$
s = convcf(3*a^2*z^-2 + a*(z + 2) + 5)$
t = s$ saveidentificateur(s)$ s = 0$ loadidentificateur(s)$ s - t;
t = s$ saveidentificateurF(s)$ s = 0$ loadidentificateurF(s)$ s - t;
_affdist = 1$
sauve_tex(s, "s.tex");
! "cat s.tex";
sauve_ml(s, "s.ml");
! "cat s.ml";
sauve_fortran(s, "s.f");
! "cat s.f";
sauve_c(s, "s.c");
! "cat s.c";
// the coefficient tables over the block's variable, over a, over both
coef_tab(s, A, B, z)$
size(A); A[1]; B[1]; A[2]; B[2]; A[3]; B[3];
coef_tab(s, A, B, a)$
size(A); A[1]; B[1]; A[3]; B[3];
coef_tab(s, A, B, a, z)$
size(A);
// a block over (z, w) split along z alone
initcf((z, -1, 1), (w, 0, 1))$
u = convcf(z*w + 2)$
try { coef_tab(u, A, B, z); } catch { };
coef_tab(u, A, B, z, w)$
size(A); A[1]; B[1]; A[2]; B[2];
// a block over y in the coefficient of q^0, a block over x in that of q:
// each is a constant for the other's variable
initcf((x, -1, 1))$
X = convcf(1 + x)$
initcf((y, -1, 1))$
Y = convcf(2 + y)$
p = q*X + Y$
deriv(p, x);
deriv(p, y);
integ(p, x);
reset$
