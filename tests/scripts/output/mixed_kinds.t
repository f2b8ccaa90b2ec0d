// The TeX export of series whose leaves are numeric polynomials of MPFR
// numbers (each cell lent for one term only), and a determinant of a matrix
// mixing residues and integer series: a numbered refusal, the session on.
_path = "./"$
_modenum = NUMFPMP$ _mode = POLPV$
f = x^2 + y$
sauve_tex(f, "f.tex");
! "cat f.tex";
_mode = POLYV$
f = x^2 + y$
sauve_tex(f, "g.tex");
! "cat g.tex";
_mode = POLY$ _modenum = NUMRATMP$
M = [Mod(y, 3), 1 : x, 2]$
det(M);
N = [y, 1 : x, 2]$
det(N);
