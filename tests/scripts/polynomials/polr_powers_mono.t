/* A one-term power under a truncation of its variable, double leaves (the
   generic power): above the order it is zero, at the order it stays. */
macro mono { s = x^2$ T = ({x,3})$ usetronc(T)$ s^2; x^3; (2*x)^3; usetronc; };
_mode = POLY; %mono;
_mode = POLPV; %mono;
_mode = POLYV; %mono;
