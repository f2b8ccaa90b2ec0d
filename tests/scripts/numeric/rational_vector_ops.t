// Element-wise arithmetic of exact rational vectors: the shorter operand
// counts as extended with zeros; a quotient with a zero divisor anywhere is
// refused and makes no vector.
_modenum = NUMRATMP$
a = vnumQ(1, 2, 1)$
b = vnumQ(0, 1, 1)$
t = vnumQ(1, 3, 1)$
h = vnumQ(1/2, 1, 1/2)$
afftab(a - t);
afftab(t * h);
afftab(a / t);
try { c = a / b; } catch { };
c;
// the left operand longer than the divisor
try { d = t / a; } catch { };
d;
z = a * i$
w = z + 1$
afftab(z / w);
afftab(z * w - w);
o = vnumQ(0, 0, 1)$
try { e = z / (o * i); } catch { };
e;
a;
