/* Truncated products of series whose leaves are numeric polynomials, dense
   (POLPV) and sparse (POLYV), beside the same products over series
   polynomials (POLY, POLP): each macro prints the same in every mode. A
   product whose terms all lie above the order is zero; one left with its
   constant term is a number. */
macro one { a = 1+t$ b = 2+t$ T = ({t,0})$ usetronc(T)$ a*b; usetronc; c = 1-t$ T1 = ({t,1})$ usetronc(T1)$ a*c; T2 = ({t,2})$ usetronc(T2)$ a*c - (1-t^2); usetronc; };
macro gaps { a = t^3+t^5$ b = t^4+t^6$ T = ({t,5})$ usetronc(T)$ a*b; usetronc; a = 2+t$ b = 3+t^2$ T2 = ({t,0})$ usetronc(T2)$ a*b; usetronc; };
macro cst { p = 3+x$ T = ({x,0})$ usetronc(T)$ 2*p; p*2; usetronc; q = x^2+x^5$ T2 = ({x,3})$ usetronc(T2)$ 3*q; usetronc; };
macro group { s = (1+x+y)^3$ T = ({(x,y),4})$ usetronc(T)$ r = s*s$ usetronc; r - (1+x+y)^6; };
macro mixed { p = (1+x+y)^2$ q = (1+z)^2$ T = ({(x,y,z),3})$ usetronc(T)$ r1 = p*q$ r2 = q*p$ r1 - r2; r1 - (1+2*x+2*y+2*z+x^2+2*x*y+y^2+4*x*z+4*y*z+z^2+2*x^2*z+4*x*y*z+2*y^2*z+2*x*z^2+2*y*z^2); usetronc; };
macro big { s = (1+x+y+z)^10$ u = (1+x+y+z)^20$ r = s*s$ r - u; T = ({(x,y,z),12})$ usetronc(T)$ r = s*s$ v = u*1$ r - v; usetronc; };
macro fused { s = (1+x+y)^4$ r = s*s$ r - (1+x+y)^8; s = (1+x+y+z)^3$ T = ({(x,y,z),6})$ usetronc(T)$ r = s*s$ usetronc; r - (1+x+y+z)^6; p = (1+x)*(1+y)*(1+z)$ q = (1+x)*(1+z)$ u = p*q$ T2 = ({(x,y,z),3})$ usetronc(T2)$ r = p*q$ v = u*1$ r - v; usetronc; };
macro all { %one; %gaps; %cst; %group; %mixed; %big; %fused; };
_mode = POLY; %all;
_mode = POLP; %all;
_mode = POLPV; %all;
_mode = POLYV; %all;
_modenum = NUMRATMP;
_mode = POLY; p = x/2$ T = ({x,3})$ usetronc(T)$ q = p*2$ q - x; usetronc;
_mode = POLPV; p = x/2$ T = ({x,3})$ usetronc(T)$ q = p*2$ q - x; usetronc;
_mode = POLYV; p = x/2$ T = ({x,3})$ usetronc(T)$ q = p*2$ q - x; usetronc;
