// The help of evalnum and integnum lists the forms they take, and integnum's
// says how time enters a right-hand side: as an unknown of its own, (t, 1, 0).
// u' = t gives u(1) = 1/2, w' = 2 t w from w(0) = 1 gives w(1) = e, and both
// forms of evalnum the help gives run.
help evalnum;
help integnum;
A = integnum(0, 1, 0.5, 1e-13, 0.1, 0.001, REAL, (t, 1, 0), (u, t, 0), (w, 2*t*w, 1))$
msg("u(1) = %.12f  w(1) = %.12f  e = %.12f\n", A[3][3], A[4][3], exp(1));
afftab(evalnum(1 + x*y, REAL, (x, vnumR[1:2:3]), (y, vnumR[0.5:1:1.5])));
afftab(evalnum(x^2 + 1, COMPLEX, (x, vnumR[0:1])));
