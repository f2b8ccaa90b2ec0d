// GMP rational blocks: products, sums and products by numbers equal the same
// computation done before the conversion to blocks (every difference is 0,
// computed in the mode POLH).
_affhomog = 1$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = x/2 + y/3$ t = 2*x + 5*y$ w1 = s*s$ w2 = s*t$
homogene(s)$ homogene(t)$ homogene(w1)$ homogene(w2)$
_mode = POLH$
s*s - w1;
s*t - w2;
t*s - w2;
_mode = POLP$
a = x/2 + y/3$ b = x/3 + y/6$ c = 5*x/6 + y/2$ homogene(a)$ homogene(b)$ homogene(c)$
_mode = POLH$
a + b - c;
// s's degree-0 block makes the degree-1 result rational before the integers meet
_mode = POLP$
s = 1/2 + x + y$ t = 1 + x + y$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
// with doubles: the rationals read as doubles
_mode = POLP$
s = x/4 + y$ t = 2.5*x - y/3$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
t*s - w;
// a double degree-0 block leaves a double destination that exact pairs join,
// read as doubles
_mode = POLP$
s = sqrt(2.0) + x/2$ t = 1/3 + y/5$ w = s*t$ homogene(s)$ homogene(t)$ homogene(w)$
_mode = POLH$
s*t - w;
s*t;
// an integer block times 2/3 is rebuilt as rationals
_mode = POLP$
s = 3*x - 4*y$ w = 2*x - 8/3*y$ homogene(s)$ homogene(w)$
_mode = POLH$
s*(2/3) - w;
s*(2/3);
// a machine-rational block whose element fell back to a double, brought to
// the GMP mode: the exact value of that double
_mode = POLP$
_modenum = NUMRAT$
s = 4611686018427387904*x + y/3$ homogene(s)$
_mode = POLH$
s = s*2$
_modenum = NUMRATMP$
s - (9223372036854775808*x + 2*y/3);
s;
// integrals of rational blocks: integer blocks into rational ones, and degree
// 254 through the 8-bit table into the 16-bit one
reset$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 300)$
varhomogene(x, y)$
s = x*y$ r = x^2*y/2$ u = x^253*y$ v = x^254*y/254$
homogene(s)$ homogene(r)$ homogene(u)$ homogene(v)$
_mode = POLH$
integ(s, x) - r;
integ(u, x) - v;
// three variables: an integer block times 2/3 is rebuilt as rationals
reset$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(3, 3)$
varhomogene(x, y, z)$
s = 3*x - 4*z$ w = 2*x - 8/3*z$ homogene(s)$ homogene(w)$
_mode = POLH$
s*(2/3) - w;
