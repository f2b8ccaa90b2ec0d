// Under a memory budget, work that the memory cannot hold fails its
// statement, as a block the system refused on the way (error 436), in
// FLINT's code as in the kernel's, or as a size refused before any work
// (error 375): each case is followed by values made before it, which live
// on, and the session goes on.
_modenum = NUMRATMP$
keep = (1 + x)^3$
kept = 2^1000 + 1$
// a FLINT product whose transform asks for more than the budget
_mode = POLYV$
p = (y + 1)^50000$
q = (y + 3)^50000$
r = p*q$
keep;
p = 0$ q = 0$
// the power of a binomial in POLYV, within the budget as in POLY
s = (y + 1)^100000$
coef_ext(s, (y, 1)) - coef_ext(s, (y, 99999));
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
