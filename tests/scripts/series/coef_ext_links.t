// coef_ext with links on outside the block mode: each linked variable that is
// not requested is expanded into its series, once.
_link on$
S = x + y$
make_link((z, S))$
s = z^3*y$
coef_ext(s, (x, 1)) - 3*y^3;
// a requested linked variable is not expanded
coef_ext(s, (z, 3)) - y;
coef_ext(s, (x, 2), (y, 2));
coef_ext(s, (y, 2), (x, 2));
coef_ext(s, (w, 1));
coef_ext(z^2 + z*x, (x, 1)) - (2*y + y);
// a negative power of a linked variable cannot be expanded
try { coef_ext(y*z^(-1), (x, 1)); } catch { };
try { coef_ext(s, (z, 1), (x, 1)); } catch { };
_mode = POLP$
s = z^3*y$
coef_ext(s, (x, 1)) - 3*y^3;
_link off$
coef_ext(s, (x, 1));
"alive";
