/* Substitutions, reversion and integration of series whose leaves are
   numeric polynomials, beside the same series over number leaves: each macro
   prints the same in every representation mode. */
macro sub { subst(3*x^2+5*x^5, x, y+1) - (3*(y+1)^2+5*(y+1)^5); subst(3*x^2+x, x, 2); subst(x^10+x^5+1, x, y+1) - ((y+1)^10+(y+1)^5+1); subst(x^-2+x, x, 2); subst((1+x)*(1+y), y, x); };
macro pow { substpow(3+5*x+7*x^4+2*x^5, x, 2, y, 0); substpow(x^2+x^3+x^7, x, 3, y, 1); substpow(x^4+x^-4, x, -2, y, 0); substpow(x^4+x^-4, x, -2, y, 1); };
macro ren { s1=1+2*x+x^3$ substvar(s1, (x, u)); s2=(1+x)^2*(1+y)$ substvar(s2, (y, u)); };
macro rev { T=({x,6})$ usetronc(T)$ reverse(x+3*x^2, y) - (y-3*y^2+18*y^3-135*y^4+1134*y^5-10206*y^6); usetronc; T2=({x,4})$ usetronc(T2)$ reverse(2*x+3*x^2, y); usetronc; T3=({x,0})$ usetronc(T3)$ reverse(x+x^2, y); usetronc; };
macro intg { integ(3+4*x, x) - (3*x+2*x^2); integ(1+x, x) - (x+x^2/2); integ(x^-3, x) + x^-2/2; integ(y, x) - x*y; integ(x^-3+x^2, x) - (-x^-2/2+x^3/3); E=expi(z,2,0)$ integ(1+3*E, z) - (z + 3*E/(2*I)); };
macro all { %sub; %pow; %ren; %rev; %intg; };
w = u + 1$
_modenum = NUMRATMP;
_mode = POLY; %all;
T4=({x,4})$ usetronc(T4)$
reverse(1+x, y);
usetronc;
integ(x^-1+x, x);
_mode = POLP; %all;
T4=({x,4})$ usetronc(T4)$
reverse(1+x, y);
usetronc;
integ(x^-1+x, x);
_mode = POLPV; %all;
T4=({x,4})$ usetronc(T4)$
reverse(1+x, y);
usetronc;
integ(x^-1+x, x);
_mode = POLYV; %all;
T4=({x,4})$ usetronc(T4)$
reverse(1+x, y);
usetronc;
integ(x^-1+x, x);
