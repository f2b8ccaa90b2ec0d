// coef_ang: the part of a series whose monomials carry given multiples of
// angular variables (X stands for exp(it), its conjugate Xb for exp(-it)),
// the monomials keeping their powers; refused requests give a numbered error
// and the session goes on.
s = 3*X^2*Xb + 5*X + 2*Xb + 7$ varconj((X,Xb))$
coef_ang(s,(X,1)) - (3*X^2*Xb + 5*X);
coef_ang(s,(X,0));
coef_ang(s,(Xb,1)) - 2*Xb;
coef_ang(s,(X,-1)) - 2*Xb;
// without a conjugate the multiple is the exponent
coef_ang(3*Y^2+5*Y,(Y,2)) - 3*Y^2;
coef_ang(s,(W,0)) - s;
coef_ang(s,(W,1));
try { coef_ang(s,(X,1),(X,0)); } catch { };
try { coef_ang(s,(X,1),(Xb,0)); } catch { };
try { coef_ang(s,(X,2.5)); } catch { };
t=s$ coef_ang(s,(X,1))$ s - t;
_mode = POLP$
coef_ang(s,(X,1)) - (3*X^2*Xb + 5*X);
_mode = POLY$
_link on$ S=1+X$ make_link((z,S))$
coef_ang(z^2,(X,1)) - 2*X;
try { coef_ang(z^2,(z,1),(X,0)); } catch { };
"alive";
