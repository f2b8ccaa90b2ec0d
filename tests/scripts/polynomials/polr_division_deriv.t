/* Division by numeric polynomial leaves and their derivatives, in the four
   representation modes: each macro prints the same in every mode. */
macro der { deriv(2+x^3, x) - 3*x^2; deriv((1+x)^5*y^2, x) - 5*(1+x)^4*y^2; deriv((1+x)^5*y^2, y) - 2*(1+x)^5*y; deriv(y^2, x); deriv(5*x^-1+3*x, x); deriv(x, x); };
macro quo { (6*x^5)/(3*x^2) - 2*x^3; T=({x,3})$ usetronc(T)$ 1/(1-x); 3/(2+x^5); 2/(4*x^3); usetronc; };
macro exact { T2=({x,2})$ usetronc(T2)$ 1/(3+x); (2+2*I)/(2+x); usetronc; };
_mode = POLY; %der; %quo; 1/(x+x^2);
_mode = POLP; %der; %quo; 1/(x+x^2);
_mode = POLPV; %der; %quo; 1/(x+x^2);
_mode = POLYV; %der; %quo; 1/(x+x^2);
_modenum = NUMRATMP;
_mode = POLY; %exact;
_mode = POLP; %exact;
_mode = POLPV; %exact;
_mode = POLYV; %exact;
