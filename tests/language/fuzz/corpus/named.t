p = subst(q, x, 2) + coef_ang(q, (w, 2));
make_link((x, s)); usetronc; roots_interval(p, REAL, 1e-3, r);
