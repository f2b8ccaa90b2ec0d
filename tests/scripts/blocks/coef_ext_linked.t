// coef_ext with links on in the block mode: a linked variable that is not
// requested stands for its series, in recursive parts and inside blocks.
_affhomog = 1$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, z)$
s = x*z$
homogene(s)$
S = 1 + x$
make_link((z, S))$
_mode = POLH$
_link on$
// S depends on x: it joins the search as a pending factor
coef_ext(s, (x, 2));
coef_ext(s, (x, 1));
// a requested linked variable is matched by its exponent
coef_ext(s, (z, 1));
coef_ext(s, (x, 1), (z, 1));
// a listed variable whose series depends on a listed one
coef_ext(s, (z, 1), (x, 1), (x, 2));
coef_ext(s, (x, 1), (z, 0));
_link off$
coef_ext(s, (x, 1));
_mode = POLP$
kill_link((z, S))$
T = 1 + y$
make_link((z, T))$
_mode = POLH$
_link on$
// T holds no requested variable: it is raised at once
coef_ext(s, (x, 1)) - (1 + y);
// outside the block mode blocks cannot be expanded: a numbered error
_mode = POLP$
coef_ext(s, (x, 1));
_mode = POLH$
// a linked variable outside the blocks, its series in blocks
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
_mode = POLH$
U = 1 + x$
make_link((u, U))$
coef_ext(u^2, (x, 1));
coef_ext(u^2*y, (x, 2), (y, 1));
"alive";
