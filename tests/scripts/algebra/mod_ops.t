// The script operations of values modulo a prime: derivative, coefficient
// extraction (an integer bound to a variable is reduced first), coefficient
// arrays of the same width and prime, degrees, division, substitution by a
// value of the same width and prime only (error 666 otherwise), the
// factorization in two variables with its refusals, and negative powers,
// which have no gcd nor factors: an error, the session lives on.
_modenum = NUMRATMP$
macro holds[a, b] { if (a == b) then { return "holds"; } else { return "fails"; }; };
d = deriv(Mod(x^7+3*x,7), x)$ %holds[d, Mod(3,7)];
d = deriv(Mod(x^3*y+y^2,7), y)$ %holds[d, Mod(x^3+2*y,7)];
c = coef_num(Mod(x^2+1,7), (x,10))$ %holds[c, Mod(3,7)];
c = coef_num(Mod(x^2+y,7), (x,-3))$ %holds[c, Mod(y+2,7)];
coef_ext(Mod(3*x^2+x,7), (x,2));
coef_ext(Mod(3*x^2*y+x,7), (x,2));
"coef_tab: POLPFF elements of the same width and prime";
coef_tab(Mod((1+x)^2*y,7), C, M, x)$
%holds[C[1]*M[1] + C[2]*M[2] + C[3]*M[3], Mod((1+x)^2*y,7)];
stat(C); stat(M);
coef_tab(Mod(x^2+3,32771), C, M, x)$ stat(C[1]);
coef_tabexp(Mod(3*x^2*y+5*x,7), C, E, x, y)$ stat(C); E[1]; E[2];
"degrees";
a = Mod(x^2+x, 7)$
puismax(a, x); puismin(a, x); puismax(Mod(x^3+7*x^5,7), x);
"division";
div(Mod(x^2-1,7), Mod(x-1,7), q, r)$ q; r;
"substitution";
subst(a, x, Mod(y+1,7));
subst(Mod(x^2+x, 32771), x, Mod(2*y,32771));
subst(a, x, Mod(y,11));
subst(a, x, Mod(y,32771));
subst(a, x, 2);
subst(a, x, y);
"negation";
-a;
"factorization in one variable: factors modulo p (in either order), multiplicities as integers, 7 included";
macro pair[F, E, a, ea, b, eb] {
  if ((F[1] == a && E[1] == ea && F[2] == b && E[2] == eb) || (F[1] == b && E[1] == eb && F[2] == a && E[2] == ea)) then {
    return "the two factors";
  } else {
    return "other factors";
  };
};
coef_factor(Mod(x^2-1,7), F, E)$ %pair[F, E, Mod(x-1,7), 1, Mod(x+1,7), 1]; stat(F);
coef_factor(Mod((x+1)^7*(x+2)^2,7), F, E)$ %pair[F, E, Mod(x+1,7), 7, Mod(x+2,7), 2];
"a sum loop of products modulo p";
macro fsum[a] { s = sum k = 1 to 3 { return a*k; }$ return s; };
%holds[%fsum[Mod(x+1,7)], Mod(6*x+6,7)];
"factorization in two variables: the line factorize_bivariate, the trace, two factors of width 16 and prime 7";
coef_factor(Mod((x+y+1)*(x^2+y+1),7), F, E)$
%holds[F[1]*F[2], Mod((x+y+1)*(x^2+y+1),7)]; E[1]; E[2]; stat(F);
"not squarefree: error 722, neither name assigned";
coef_factor(Mod((x+y)^2*(x+1),7), G, H);
G;
"factorization: three variables (669); a constant is its own factorization";
coef_factor(Mod(x*y*z+1,7), F, E);
coef_factor(Mod(3,7), F, E)$ F; %holds[F[1], Mod(3,7)]; E[1];
"negative powers: no gcd, no factors, in one variable and in two";
b = Mod(x^(-1)+x,7)$
gcd(b, Mod(x+1,7));
gcd(Mod(x+1,7), b);
coef_factor(b, F, E);
coef_factor(Mod(x^(-1)*y^2+x^(-1)*y,7), F, E);
"the values live on";
a;
b;
