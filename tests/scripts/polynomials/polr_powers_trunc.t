/* Integer powers of numeric polynomial leaves under a truncation of their
   variable, beside the same powers over series polynomials (POLY): a power
   above the order is zero, a degree equal to the order stays. The exact
   leaves raise by the recurrence, cut at the order; the products that check
   them run with the truncation switched off. */
macro trunc { p = 1+x$ s = x^2$ T = ({x,3})$ usetronc(T)$ q = p^5$ r = (x^2+x^3)^2$ s2 = s^2$ w = (1+x^2)^2$ usetronc; q - (1+5*x+10*x^2+10*x^3); r; s2; w; T2 = ({x,2})$ usetronc(T2)$ u = x^2; v = (2+x)^3$ usetronc; v - (8+12*x+6*x^2); };
_modenum = NUMRATMP;
_mode = POLY; %trunc;
_mode = POLPV; %trunc;
_mode = POLYV; %trunc;
