// Under a memory budget, work that the memory can hold is done and work it
// cannot hold fails its statement alone, here a size refused before any work
// (error 375): each case is followed by values made before it, which live
// on, and the session goes on.
_modenum = NUMRATMP$
keep = (1 + x)^3$
kept = 2^1000 + 1$
// the power of a binomial in POLYV, within the budget as in POLY
_mode = POLYV$
s = (y + 1)^50000$
coef_ext(s, (y, 1)) - coef_ext(s, (y, 49999));
s = 0$
// a truncated exponential whose cells would take 64 GB
TB = ({z, 2000000000})$
usetronc(TB)$
_mode = POLPV$
e = exp(z)$
keep;
_mode = POLY$
kept - 2^1000;
"the session goes on";
(1 + x)^2;
