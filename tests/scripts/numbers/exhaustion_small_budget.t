// Under a small memory budget, a GMP number larger than the budget fails its
// statement with error 436; the values made before live on, and the session
// goes on.
_modenum = NUMRATMP$
keep = (1 + x)^3$
g = 2^(2^32 - 2)$
keep;
"the session goes on";
(1 + x)^2;
