// The numeric-polynomial representations have no leaves for the machine
// rationals: choosing the pair is refused, whichever setting changes last.
_modenum = NUMRAT$
_mode = POLPV;
_mode = POLYV;
_mode = 5;
_mode;
(x+2)*(y-3)^2;
_modenum = NUMDBL$
_mode = POLPV$
_modenum = NUMRAT;
_modenum;
(x+2)*(y-3)^2;
_modenum = NUMRATMP$
(x+2)*(y-3)^2;
