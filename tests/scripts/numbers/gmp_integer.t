// Exact integers of any size in the exact mode: literals, sums, products and
// powers stay exact; a power too large for memory is refused and the session
// goes on; in the machine rational mode a value too wide becomes a double.
_modenum = NUMRATMP$
a = 2^100;
c = -6/3;
h = 123456789012345678901234567890;
d = h*h - h;
e = sqrt(16);
m = (-1)^(10^30);
s = (1+x)^3*h;
try { z = 2^(2^40); } catch { "too large"; };
u = 2^(2^20)$
t = u/u;
k = 2^70$
_modenum = NUMRAT$
_affc = 1$
g = k + 1;
