// The semi-distributed display: the series grouped by the monomials of the
// display variables, in the order the exports write the groups.
s = (1+x+y)^2$
_affvar = (x)$
// one line; a series coefficient is bracketed and opens with " + "
_affdist = 6$ s;
// each term of a coefficient on its own row
_affdist = 7$ s;
// each group on its own row
_affdist = 8$ s;
_affvar = (x, y)$
_affdist = 6$ s;
// the monomial's inner variable comes first
s = 3*x^2*y^3 - x*y + 4;
_affvar = (y)$
s = 2*x + 3*y^2*x + 5;
// styles 1 and 2 are unchanged
_affdist = 1$ s;
