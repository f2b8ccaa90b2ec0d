// coef_ang on the numeric-polynomial leaves of POLPV and POLYV: the term of
// the leaf's variable that settles the request keeps its power; a request on
// the conjugate counts the other way.
p = X + Xb$ varconj((X,Xb))$
_mode = POLPV$
p = 3*X^2 + 5*X + 7$
coef_ang(p,(X,2));
coef_ang(p,(X,0));
coef_ang(p,(Xb,-1));
coef_ang(p,(W,0)) - p;
coef_ang(p,(W,1));
coef_ang(p,(X,3));
q = (1 + X)^3*(2 + Y)$
coef_ang(q,(X,1)) - (6*X + 3*X*Y);
coef_ang(q,(X,1),(Y,1));
_mode = POLYV$
p = 3*X^2 + 5*X + 7$
coef_ang(p,(X,1));
coef_ang(p,(Xb,-2));
