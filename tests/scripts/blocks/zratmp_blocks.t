// Complex GMP rational blocks: products by constants, products with their own
// kind, GMP rationals, integers, Gaussian integers and doubles, integrals and
// sums equal the same computation done before the conversion to blocks (every
// difference is 0, computed in the mode POLH).
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
// by a Gaussian integer, and an integer block by a complex rational
s = (1/2 + I/3)*x$ w = (1/6 + 5*I/6)*x$ u = 2*x + 3*y$ v = (1 + 2*I/3)*x + (3/2 + I)*y$
homogene(s)$ homogene(w)$ homogene(u)$ homogene(v)$
_mode = POLH$
s*(1 + I) - w;
u*(1/2 + I/3) - v;
_mode = POLP$
s = (1/2 + I)*x$ w = (-1/2 + I/4)*x$ homogene(s)$ homogene(w)$
_mode = POLH$
s*(I/2) - w;
// block products: with itself, with GMP rationals in both orders, a Gaussian
// integer block with a rational one
_mode = POLP$
s = (1/2 + I/3)*x + (2/3 - I)*y$ t = x/2 + y/5$ w1 = s*s$ w2 = t*s$
homogene(s)$ homogene(t)$ homogene(w1)$ homogene(w2)$
_mode = POLH$
s*s - w1;
t*s - w2;
s*t - w2;
_mode = POLP$
s = (1 + 2*I)*x + 3*y$ t = x/2 + y/3$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
// several degrees and every kind of the mode in one product
_mode = POLP$
s = 3 + (1/2 + I/3)*x + (2 - I)*y + x^2/7 - 5*x*y$ t = 1/3 - 4*I + (1 + I)*x + (5/2)*y^2$ w = s*t$ u = s + t$
homogene(s)$ homogene(t)$ homogene(w)$ homogene(u)$
_mode = POLH$
s*t - w;
t*s - w;
s + t - u;
// an integral of a complex rational block
_mode = POLP$
s = (1/2 + I)*x*y$ r = (1/4 + I/2)*x^2*y$ homogene(s)$ homogene(r)$
_mode = POLH$
integ(s, x) - r;
// a double degree-0 block leaves a complex double destination that the exact
// pairs of higher degrees join, read as doubles
_mode = POLP$
s = sqrt(2.0) + x$ t = (1/2 + I/3)*(1 + y)$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
s*t;
// doubles and GMP integers at one degree
_mode = POLP$
s = 2.5*x + 3*y$ t = 3*x + 2.5*y$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
s;
