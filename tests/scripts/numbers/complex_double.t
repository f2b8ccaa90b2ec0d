// Complex doubles from the imaginary unit; a product whose imaginary part
// cancels is a double.
_affc = 1$
z = 2+3*i;
w = (1+i)*(1-i);
v = z/(1+i);
u = I*I;
s = (1+i)*x + (1-i)*x;
try { q = z/0; } catch { "no q"; };
