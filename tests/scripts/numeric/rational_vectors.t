// Vectors of GMP rationals: ranges, display, parts, and the operations the
// exact kinds do not have, each refused with a numbered error.
_modenum = NUMRATMP$
q = vnumQ(0, 1, 1/3)$
size(q);
afftab(q);
a = vnumQ(1, 2, 1/2)$
afftab(a);
b = vnumQ(0, 1, 2/3)$
afftab(b);
try { c = vnumQ(2, 1, 1); } catch { };
try { c = vnumQ(1, 1, 0); } catch { };
vnumQ z;
z;
n = vnumQ(-2, -1, 1/2)$
afftab(abs(n));
w = vnumR(1, 4)$
try { resize(q, 3, 1); } catch { };
try { sort(q); } catch { };
try { imin(q); } catch { };
try { histogram(q, w); } catch { };
try { u = q[2:3]; } catch { };
try { sum(q); } catch { };
try { prod(q); } catch { };
// an exact vector keeps its kind in the machine modes
_modenum = NUMDBL$
afftab(q);
1 + 1;
