// Lowest and highest power of a variable in a block series, over its non-zero
// numbers only.
_info off$
_mode = POLP$
inithomogene(2, 6)$
varhomogene(x, y)$
s = x^2*y + y^3 + x^4$
homogene(s)$
puismin(s, x);
puismax(s, x);
puismin(s, y);
puismax(s, y);
puismax(s, z);
_homog_compact = 1$
t = x^5*y - x^5*y + x^2*y^3 + x*y^2$
homogene(t)$
puismin(t, x);
puismax(t, x);
