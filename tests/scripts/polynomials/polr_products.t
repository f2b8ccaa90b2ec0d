/* Products and integer powers of series whose leaves are numeric polynomials,
   dense (POLPV) and sparse (POLYV), beside the same computations over series
   polynomials (POLY): each macro prints the same in every mode. */
macro prods { a = (x+2)*(x-3)$ a - (x*x-x-6); b = (1+x)*(1+y)$ b - (1+x+y+x*y); (2+x)^3; c = (1+x+y)^4$ c - (1+x+y)^2*(1+x+y)^2; 2*(1+x)*y; (x+y)*(x-y); (1+x)^0; };
_mode = POLY; %prods;
_mode = POLPV; %prods;
_mode = POLYV; %prods;
_modenum = NUMRATMP;
_mode = POLY; %prods;
_mode = POLPV; %prods;
_mode = POLYV; %prods;
