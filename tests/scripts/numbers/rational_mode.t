// Exact machine rationals in the rational mode; a result that leaves 64 bits
// becomes a double, and dividing by zero is an error that leaves no value.
_modenum = NUMRAT$
_affc = 5$
c = 1/3+1/6;
d = 3^40;
e = 9223372036854775807 + 1;
f = (2/3)*(3/2);
g = 1/2 - 1/2;
s = (x/3 + y/6)*3;
try { q = (1/3)/0; } catch { "no q"; };
t = (1/7)*(7*x + 14);
// values made in the rational mode compute in the double mode
a = 1/3$
z = 1/2 + i/3$
_modenum = NUMDBL$
b = a + 1;
w = z*2;
// comparisons of rationals in conditions
_modenum = NUMRAT$
if (1/3 < 1/2) then { "lt"; } else { "ge"; };
if (2/4 == 1/2) then { "eq"; } else { "ne"; };
