// Complex machine rationals from the imaginary unit in the rational mode: exact
// products and quotients; a value whose imaginary part cancels is a rational.
_modenum = NUMRAT$
_affc = 5$
a = 2*i;
b = 1 + i;
c = I*I;
d = (1/2 + i/3)*(1 - i);
e = (1+i)/(1-i);
s = (x + i*y)*(x - i*y);
// A function of a complex rational frees its operand when it is a temporary.
sqrt(i);
sqrt(-4*i);
