// Powers of series whose leaves are residue polynomials or Fourier blocks:
// the bound on the result counts the leaves' own terms and the degrees a
// truncation or a block's box keeps, so what cannot be held is refused before
// the first product, and what a truncation or a box keeps small is computed.
// A value made before stays, and the session goes on after each case.
_modenum = NUMRATMP$
kept = Mod(x+2, 5)$
_mode = POLPV$
a = Mod((x+y)*(2*x+1), 3)^65537$
a = Mod((x+y+z)*(2*x+1), 3)^65537$
a = Mod((x+y)*(2*x+1), 65537)^1000000$
kept;
T = ({x, 3}, {y, 2})$ usetronc(T)$
a = Mod((x+y)*(2*x+1) + 1, 3)^65537;
b = Mod((x+y)*(2*x+1) + 1, 3)$ c = b^64$ c = c^1024$ c = c*b$ c - a;
usetronc$
_mode = POLY$
a = Mod((x+y)*(2*x+1), 3)^65537$
kept;
// blocks over a box: the coefficients' growth is bounded by the degrees kept
initcf((x, -2000, 2000))$
f = convcf(x + 1/x + 1)$
g = f^2147483647$
f;
initcf((x, -2, 2))$
f = convcf(1 + x)$
g = f^2147483647;
f = convcf(1/2 + x/3)$
g = f^1000$ h = f^10$ h = h^100$ g - h;
"the session goes on";
