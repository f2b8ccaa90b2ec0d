/* Power-series quotients of numeric polynomial leaves, in the four
   representation modes: each macro prints the same in every mode. */
macro q { T=({x,3})$ usetronc(T)$ a=x$ b=2+x$ q=a/b$ q-(x/2-x^2/4+x^3/8); (x^2-1)/(1+x); (1+x)/(1+x); (x^-2+x)/(1-x); x^5/(1+x); usetronc; x/(1+x); };
macro d { T=({x,4})$ usetronc(T)$ x/(1+x); (1+x)/(1+x); (3*x+x^2)/(1-2*x+x^2); usetronc; };
_modenum = NUMRATMP;
_mode = POLPV; %q;
_mode = POLYV; %q;
_mode = POLY; %q;
_mode = POLP; %q;
_modenum = NUMDBL;
_mode = POLPV; %d;
_mode = POLYV; %d;
_mode = POLY; %d;
_mode = POLP; %d;
