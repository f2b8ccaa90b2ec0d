// Exponent and product-address tables of the homogeneous blocks that cannot
// be had: their size is known before they are built, the statement fails and
// the series stay as they were. Dense blocks multiply without those tables.
_info off$
_mode = POLP$
inithomogene(4, 3000)$
varhomogene(a, b, c, d)$
s = a^1215$
t = a^100 + b^100$
td = t$
// compacted, t multiplies by the tables
_homog_compact = 1$
homogene(t)$
_homog_compact = 0$
homogene(td)$
_mode = POLH$
t2 = t$
_cpu = 1;
// the exponent table of degree 1215: 3e8 rows of four exponents (2.4 GB)
homogene(s);
s;
// the product-address table of degrees 100 and 100: 176851 rows and columns
u = t*t;
// by the ranks of the monomials, without it
ud = td*td$
_cpu = 4;
homogene(s);
u = t*t;
if (t == t2) then { "t is kept"; };
ud4 = td*td$
_mode = POLP$
invhomogene(ud)$
invhomogene(ud4)$
ud - (a^200 + 2*a^100*b^100 + b^200);
ud4 - ud;
_mode = POLH$
s;
(a+b)^3;
