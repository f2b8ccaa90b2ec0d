// Exact fractions in the exact mode: results are always in normal form (an
// integral fraction is an integer), powers and roots stay exact where they can,
// and the integer part is the floor.
_modenum = NUMRATMP$
a = 1/3 + 2/3;
b = (2/3)^(-2);
c = 8^(2/3);
n = nint(-5/2);
p = int(-7/2);
s = sqrt(9/4);
q = (2/3)^20;
r = 6/4;
d = 2^(-2);
y = (x/3 + 1/2)^2;
try { z = (1/3)/0; } catch { "no z"; };
_modenum = NUMRAT$
v = q + 1;
