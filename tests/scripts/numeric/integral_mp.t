// The Newton-Cotes integral of MPFR and MPC vectors: for each order k, the
// samples of t^k at 13 points 1/10 apart, against the double result and, at
// 60 digits, against the exact integral over the samples used, which the
// rule of order k gives exactly.
t = 0.1*vnumR(0, 12, 1)$
vnumR M([1:6]), E([1:6])$
dim D[1:6]$
for k = 1 to 6 { D[k] = integral(t^k, 0.1, k, n)$ };
_modenum = NUMFPMP$
_modenum_prec = 60$
h = 1/10$
u = h*vnumR(0, 12, 1)$
for k = 1 to 6 {
  q = integral(u^k, h, k, m)$
  e = ((m - 1)*h)^(k + 1)/(k + 1)$
  M[k] = m$
  if (abs(q - e) < 1e-55 && abs(q - D[k]) < 1e-14) then { E[k] = 1$ };
};
_modenum = NUMDBL$
writes("%g %g\n", M, E);
_modenum = NUMFPMP$
// the compensated sum, and an MPC vector: t^7 + i t^3 by the rule of order 6
q = integral(u^3, h, 2, m, "kahan")$
if (abs(q - (12/10)^4/4) < 1e-55) then { "kahan: exact"; } else { "kahan is off"; };
z = integral(u^7 + i*u^3, h, 6, m)$
if (abs(z - ((12/10)^8/8 + i*(12/10)^4/4)) < 1e-55) then { "complex: exact"; } else { "complex is off"; };
// refusals: an order outside 1..6, too few samples, for both kinds
integral(u, h, 7, m);
integral(vnumR(1, 2), h, 2, m);
integral(vnumR(1, 3) + 0*i, h, 3, m);
