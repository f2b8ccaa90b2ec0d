/* Products and integer powers of series whose leaves are numeric polynomials,
   dense (POLPV) and sparse (POLYV), beside the same computations over series
   polynomials (POLY): each macro prints the same in every mode. */
macro prods { a = (x+2)*(x-3)$ a - (x*x-x-6); b = (1+x)*(1+y)$ b - (1+x+y+x*y); (2+x)^3; c = (1+x+y)^4$ c - (1+x+y)^2*(1+x+y)^2; 2*(1+x)*y; (x+y)*(x-y); (1+x)^0; d = (1+x)^2*(1+y)$ d - (1+y)*(1+x)^2; d - (1+2*x+x^2+y+2*x*y+x^2*y); e = (1+z)^2*(x/2+1)*(3-x)$ e - (x/2+1)*(1+z)^2*(3-x); e - (3+x/2-x^2/2)*(1+2*z+z^2); };
_mode = POLY; %prods;
_mode = POLPV; %prods;
_mode = POLYV; %prods;
_modenum = NUMRATMP;
_mode = POLY; %prods;
_mode = POLPV; %prods;
_mode = POLYV; %prods;
