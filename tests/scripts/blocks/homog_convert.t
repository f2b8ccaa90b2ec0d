// Series into the block representation: the errors that leave the series as it
// was; block values print, and what they cannot do yet fails with a number.
_affhomog = 1$
_mode = POLP$
inithomogene(2, 4)$
s = (1 + x + y)^2$
try { homogene(s); } catch { };
varhomogene(x, y)$
homogene(s)$
try { homogene(s); } catch { };
t = x^5 + y$
try { homogene(t); } catch { };
t;
_homog_compact = 1$
u = x^4 + x*y^3 + 2$
homogene(u)$
try { u; } catch { };
try { v = s*x; } catch { };
_mode = POLY$
try { w = s + x; } catch { };
"alive";
