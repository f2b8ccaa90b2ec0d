// coef_ang on d'Alembert blocks: requests on every pair compare each pair's
// multiple directly; with a pair or another variable unrequested the general
// filter serves, and gives what the recursive form gives.
_mode=POLP$ _info off$ s=(X*Xb+Y*Yb+X*Yb+Xb*Y)^2$
inithdal(4,4)$ varconj((X,Xb),(Y,Yb))$ varhdal(X,Xb,Y,Yb)$ t=s$ hdal(t)$
coef_ang(t,(X,1),(Y,-1)) - (2*X^2*Xb*Yb + 2*X*Y*Yb^2);
coef_ang(t,(X,0),(Y,0)) - (X^2*Xb^2 + 4*X*Xb*Y*Yb + Y^2*Yb^2);
coef_ang(t,(Xb,-1),(Yb,1)) - coef_ang(t,(X,1),(Y,-1));
coef_ang(t,(X,1)) - coef_ang(s,(X,1));
coef_ang(t,(X,1),(Y,0),(Z,2));
coef_ang(t,(X,3),(Y,0));
