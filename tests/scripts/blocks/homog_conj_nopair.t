// Without conjugate partners a block series conjugates its numbers only, in
// place, with no conversion to a dense polynomial.
_info off$
_mode = POLP$
inithomogene(2, 4)$
varhomogene(x, y)$
s = (1+2*i)*x + (3-4*i)*y$
homogene(s)$
_mode = POLH$
conj(s) - ((1-2*i)*x + (3+4*i)*y);
s - ((1+2*i)*x + (3-4*i)*y);
