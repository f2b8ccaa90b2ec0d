// A power whose terms alone could not be held is refused before any product
// or recurrence walks them: the sums of n exponents of the main variable,
// counted on the lattice of its exponents (1 + x^2 has half the terms of
// 1 + x + x^2), and at most the multisets of n terms. Each refusal drops only
// its statement (one a line); small powers and the session go on.
_mode = POLY$
p = (x+1)^2147483647$
p = (x-2*y)^2147483647$
p = (1+x^2)^1000000000$
p = (1+x+x^2)^1000000000$
q = (1+x^2)^3;
r = (1+x^1000)^2;
s = (x+y)^4;
_mode = POLP$
p = (x+1)^2147483647$
p = (1+x^2)^1000000000$
q = (1+x^2)^3;
_modenum = NUMDBL$
p = (x+1)^2147483647$
_modenum = NUMRATMP$
_mode = POLY$
p = (x+1)^2147483647$
t = (x+1)^2;
