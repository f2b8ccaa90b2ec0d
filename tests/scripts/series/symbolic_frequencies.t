E = expi(t, nu, 0)$ F = expi(t, 1 + e, 0)$ G = expi(t, 1, 0)$
deriv(E, nu);
deriv(F, e);
deriv(nu*E, nu);
subst(E, nu, 2);
deriv(E, t) - i*nu*E;
subst(deriv(E, t), nu, 3);
subst(E*F, e, nu - 1);
integ(E, t);
integ(E, nu);
evalnum(E + G, REAL, (t, vnumR[1]), (nu, vnumR[2]));
H = expi(psi, 1/2, 0)$
cos(psi/2)^2 - (1 + cos(psi))/2;
cos(3*psi/2);
T = ({x, 4}, {y, 4})$ usetronc(T)$ h = reverse(2*x + x^2, y); subst(h, y, y/2); usetronc$
