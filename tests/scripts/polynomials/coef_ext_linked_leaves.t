// Numeric polynomials in the extraction by exponents through linked
// variables: a leaf in x combines with the linked series like the recursive
// polynomial it stands for.
_mode = POLPV$
p = 1 + 3*x^2 + 5*x^3$
_link on$
S = 1 + y$
make_link((z, S))$
coef_ext(p*z, (x,2));
coef_ext(p*z^2, (x,3), (y,1));
coef_ext(p*z, (x,1));
coef_ext(p*z, (z,1)) - p;
coef_ext(p*z, (w,0)) - p*(1+y);
// a linked series that is a numeric polynomial
T = 2 + x^2$
make_link((w, T))$
coef_ext(w*y, (x,2));
coef_ext(w^2, (x,2));
_mode = POLYV$
q = (1 + 3*x^2)*z$
coef_ext(q, (x,2));
