// coef_ang on homogeneous blocks: each block keeps in place the monomials that
// carry the requested multiples, dense or compacted; a series whose blocks all
// empty becomes zero.
_mode=POLP$ _info off$ inithomogene(3,4)$ varhomogene(X,Xb,Y)$ varconj((X,Xb))$
s=(X+Xb+Y)^4$ t=s$ homogene(t)$
coef_ang(t,(X,2)) - (6*X^2*Y^2 + 4*X^3*Xb);
coef_ang(t,(X,0)) - (Y^4 + 12*X*Xb*Y^2 + 6*X^2*Xb^2);
coef_ang(t,(Xb,1)) - (12*X*Xb^2*Y + 4*Xb*Y^3);
coef_ang(t,(X,9));
coef_ang(t,(X,0),(Y,2)) - 12*X*Xb*Y^2;
coef_ang(t,(X,2)) - coef_ang(s,(X,2));
_homog_compact = 1$ u=s$ homogene(u)$
coef_ang(u,(X,2)) - (6*X^2*Y^2 + 4*X^3*Xb);
coef_ang(u,(X,0)) - (Y^4 + 12*X*Xb*Y^2 + 6*X^2*Xb^2);
coef_ang(u,(Xb,1)) - (12*X*Xb^2*Y + 4*Xb*Y^3);
coef_ang(u,(X,9));
u - t;
