// Exponent and product-address tables of the homogeneous blocks that cannot
// be had: their size is known before they are built, the statement fails and
// the series stay as they were.
_info off$
_mode = POLP$
inithomogene(4, 3000)$
varhomogene(a, b, c, d)$
s = a^1215$
t = a^100 + b^100$
homogene(t)$
_mode = POLH$
t2 = t$
_cpu = 1;
// the exponent table of degree 1215: 3e8 rows of four exponents (2.4 GB)
homogene(s);
s;
// the product-address table of degrees 100 and 100: 176851 rows and columns
u = t*t;
_cpu = 4;
homogene(s);
u = t*t;
if (t == t2) then { "t is kept"; };
s;
(a+b)^3;
