// Under a small memory budget, a GMP number larger than the budget fails its
// statement with error 436, and an exact series whose coefficients the
// budget cannot hold is refused by its size first; the values made before
// live on, and the session goes on.
_modenum = NUMRATMP$
keep = (1 + x)^3$
g = 2^(2^32 - 2)$
keep;
a = _Arcsin(x, 214746)$
keep;
"the session goes on";
(1 + x)^2;
