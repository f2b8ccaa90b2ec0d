// Gaussian-integer and complex machine-rational blocks: products, sums and
// products by numbers equal the same computation done before the conversion
// to blocks (every difference is 0, computed in the mode POLH); a round trip
// through the block form; and the products no kernel serves, which fail with
// the session going on.
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = (1 + 2*I)*x + (3 - I)*y$ t = x + y$ a = I + x + y$ b = 1 + x + y$
w1 = s*s$ w2 = t*s$ w3 = a*b$ w4 = s + t$
homogene(s)$ homogene(t)$ homogene(a)$ homogene(b)$
homogene(w1)$ homogene(w2)$ homogene(w3)$ homogene(w4)$
_mode = POLH$
s*s - w1;
t*s - w2;
s*t - w2;
// a's degree-0 block makes the degree-1 result Gaussian before b's integers meet
a*b - w3;
t + s - w4;
_mode = POLP$
s = 3*x + 2*I*y$ homogene(s)$ t = s$ invhomogene(t)$
t - (3*x + 2*I*y);
s = (3 + 2*I)*x$ w = (5 - I)*x$ homogene(s)$ homogene(w)$
_mode = POLH$
s*(1 - I) - w;
// a double block with a Gaussian one: complex doubles
_mode = POLP$
s = sqrt(2.0)*x$ t = I*y$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
s*t;
// complex machine rationals
_mode = POLP$
_modenum = NUMRAT$
s = (1/2 + I/3)*x + y/5$ t = x/2 + y/3$ w1 = s*s$ w2 = t*s$ w3 = s + t$
homogene(s)$ homogene(t)$ homogene(w1)$ homogene(w2)$ homogene(w3)$
_mode = POLH$
s*s - w1;
s*t - w2;
t*s - w2;
s + t - w3;
_mode = POLP$
s = (1/3 + I/3)*x$ w = 2*I*x$ homogene(s)$ homogene(w)$
_mode = POLH$
s*(3 + 3*I) - w;
s;
// a double degree-0 block leaves a double destination that exact pairs cannot join
_mode = POLP$
s = sqrt(2.0) + x/3$ t = 1/2 + y/5$ homogene(s)$ homogene(t)$
_mode = POLH$
_info on$
try { s*t; } catch { };
_info off$
"alive";
s;
