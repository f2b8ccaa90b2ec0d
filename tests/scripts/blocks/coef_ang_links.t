// coef_ang on homogeneous blocks with linked variables: a linked series free
// of the requested variables is raised at once, one that holds a requested
// variable or its conjugate is walked; the same as the recursive form.
// each unit of a linked power is one nested walk: a deep one is stopped
_link on$ S4=X$ make_link((z,S4))$
try { coef_ang(z^30000,(X,30000)); } catch { };
coef_ang(z^40,(X,40)) - X^40;
kill_link((z,S4))$ _link off$
_mode=POLP$ _info off$ inithomogene(3,4)$ varhomogene(X,Xb,z)$ varconj((X,Xb))$
s=X*z^2 + Xb*z$ r=s$ homogene(s)$
S=1+Y$ make_link((z,S))$ _link on$
coef_ang(s,(X,1)) - X*(1+Y)^2;
coef_ang(s,(X,1)) - coef_ang(r,(X,1));
kill_link((z,S))$ S2=1+X$ make_link((z,S2))$
coef_ang(s,(X,2)) - 2*X^2;
coef_ang(s,(X,2)) - coef_ang(r,(X,2));
// z stands for 1 + Xb: X*z = X + X*Xb, whose multiple 1 is X alone
kill_link((z,S2))$ S3=1+Xb$ make_link((z,S3))$
p=X*z$ q=p$ homogene(q)$
coef_ang(q,(X,1)) - X;
coef_ang(q,(X,1)) - coef_ang(p,(X,1));
"alive";
