// Complex intervals in the double interval mode: a real and an imaginary
// interval, each rounded outward; an imaginary part [0, 0] leaves a real interval.
_modenum = NUMDBLINT$
z = <1|2> + 3*i;
w = z*z;
q = 1/z;
r = z*(<1|2> - 3*i);
u = (1+i)*(1-i);
e = exp(i*pi);
s = (1 + X*z)**2;
// complex intervals are not ordered: both tests are false
if (z < 1) then { "below"; } else { "unordered"; };
if (z >= 1) then { "above"; } else { "unordered"; };
y = <0|0>$
try { t = z/y; } catch { };
_modenum = NUMDBL$
m = z;
_modenum = NUMDBLINT$
// a bound that is no real interval is a run-time error, not the end of the session
try { v = <1|i>; } catch { };
z;
