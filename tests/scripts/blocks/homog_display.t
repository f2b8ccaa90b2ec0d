// Block series in the four forms of _affhomog: block names, every element with
// its monomial, the coefficient list of each block (last position first), and
// the largest term of each block; in the table and one-line styles, and after
// the powers of an outer variable.
_mode = POLP$
_info off$
inithomogene(2, 4)$
varhomogene(x, y)$
s = 1 + 2*x + 3*y + x^2 + 2*x*y - 3*y^2 + 3*x^2*y$
homogene(s)$
_affhomog = 0$ s;
_affhomog = 1$ s;
_affhomog = 2$ s;
_affhomog = 3$ s;
_affdist = 1$
_affhomog = 0$ s;
_affhomog = 2$ s;
_affhomog = 3$ s;
// the only block of positive degree opens the display
q = 3*x^2*y + x^3$
homogene(q)$
q;
_affhomog = 2$ q = 2*x*y - 3*y^2$ homogene(q)$ q;
p = s*(1 + z)$
_affhomog = 0$ p;
_affhomog = 3$ p;
_affhomog = 1$ p;
// the factorized style
_affdist = 0$
_affhomog = 0$ s;
_affhomog = 2$ p;
