// A truncation that the work could never end within: a division by a fraction
// variable times a truncated series, whose lowest monomial would be taken out
// again and again, is refused; a logarithm whose truncated degree no memory
// can hold is refused before its sum, as the quotient and the exponential of
// the same bound are. The session goes on.
_modenum = NUMRATMP$ fracvar(x)$ T = ({(x, y), 3})$ usetronc(T)$ q = 1/(x*(1 + y))$
usetronc$
_modenum = NUMDBL$ fracvar(u)$ T2 = ({u, 2}, {v, 8})$ usetronc(T2)$ q = 1/(u*(1 + v))$
usetronc$
TL = ({t, 2147483647})$ usetronc(TL)$
l = log(1 + t)$
e = 1/(1 - t)$
e = exp(t)$
usetronc$
T4 = ({t, 4})$ usetronc(T4)$
_modenum = NUMRATMP$
log(1 + t);
