// Under a truncation in u, exp(u) is its Taylor polynomial: integnum refuses
// a right-hand side that reaches the truncation's order (854) rather than
// integrate the polynomial, and assigns nothing; one below the order
// integrates (u' = 1 + u^2 gives tan), and the procedure form integrates exp
// itself: u' = exp(u) from 0 gives u(0.9) = -log(0.1).
T = ({u, 10})$ usetronc(T)$
A = 7$
A = integnum(0, 0.9, 0.9, 1e-13, 0.1, 0.001, REAL, (u, exp(u), 0))$
A;
B = integnum(0, 0.5, 0.5, 1e-13, 0.1, 0.001, REAL, (u, 1 + u^2, 0))$
msg("u(0.5) = %.12f  tan(0.5) = %.12f\n", B[2][2], tan(0.5));
macro f[N, X, Y, DY] { DY[1] = exp(Y[1])$ };
C = integnum(0, 0.9, 0.9, 1e-13, 0.1, 0.001, f, vnumR[0])$
msg("u(0.9) = %.12f  -log(0.1) = %.12f\n", C[2][2], -log(0.1));
