// Functions and comparisons of the machine kinds: complex doubles compute their
// functions and are unordered, machine rationals compute theirs in double.
c = cos(1*I);
w = exp(1 + 2*i);
if ((1+2*i) == (1+2*i)) then { "equal"; } else { "unequal"; };
if ((1+2*i) < (3+4*i)) then { "lt"; } else { "not lt"; };
if ((1+2*i) == 1) then { "equal"; } else { "unequal"; };
_modenum = NUMRAT$
r = cos(1/3);
a = atan(-7/2);
z = exp(1/2 + i/4);
if (1/3 < 0.5) then { "lt"; } else { "ge"; };
if (2/1 == 2.0) then { "equal"; } else { "unequal"; };
if ((1/2 + i/4) == (1/2 + i/4)) then { "equal"; } else { "unequal"; };
if ((1/2 + i/4) > 0) then { "gt"; } else { "not gt"; };
