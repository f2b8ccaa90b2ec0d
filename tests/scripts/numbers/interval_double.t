// The double interval mode: literals enclose their decimal value, the interval
// constructor takes the hull of its bounds, arithmetic rounds outward.
_modenum = NUMDBL$
_affc = 1$
y = <1|2>;
_modenum = NUMRAT$
x = <1|2>;
_modenum = NUMDBLINT$
a = 0.1;
b = <0.1|0.2>;
h = <<1|3>|<2|2>>;
c = <1|2>*<1|2>;
s = <1|2> - <1|2>;
d = 1/3;
e = pi;
f = 2**60+1;
g = <-2|3>**2;
// a fractional exponent gives the range of the power, not that of the midpoint
rt = <1|2>**0.5;
w = 1/<-1|1>;
z = <0|0>;
try { v = 1/z; } catch { };
try { v = 1/0; } catch { };
p = (<1|2>*X + <-3|-2>*Y + 1)**2;
k = cos(<1|2>);
// order is certain: overlapping intervals are neither smaller nor larger
u1 = <1|2>$ u2 = <3|4>$ u3 = <1|3>$ u4 = <2|4>$
if (u1 < u2) then { "below"; };
if (u3 < u4) then { "below"; } else { "overlap"; };
if (u3 >= u4) then { "above"; } else { "overlap"; };
_affc = 9$
t = -<1|2>;
_affc = 1$
_modenum = NUMDBL$
m = h;
