// Exact complex numbers in the exact mode: Gaussian integers and complex
// fractions, always in the narrowest kind (a real result is a GMP integer or
// fraction), exact powers, and square roots that stay exact where they exist.
_modenum = NUMRATMP$
z = (1+i)*(1-i);
b = (2+3*i)+(2-3*i);
t = (2+2*i)/(1+i);
w = (1+i)/(1-i);
a = abs(3+4*i);
r = sqrt(3+4*i);
q = (1+i)^4;
s = sqrt(-3-4*i);
try { e = erf(2+i); } catch { "no erf"; };
h = (1/2 + i/2)*2;
u = (1+i)^(-1);
v = sqrt(-3/4 + i);
x = (1+2*i)/2;
y = (1/3+i)^3;
g = 2^70*i + 1/3;
p = (x + y*i)^2;
k = (i)^(2^70+1);
c = (1/2+i/3) - i/3;
_modenum = NUMRAT$
m = x + 0;
n = g + 0;
// a Gaussian integer and a complex fraction compare as numbers
_modenum = NUMRATMP$
g = 2*i$ f = 1/3 + 2*i$
if (g == f) then { "equal"; } else { "differ"; };
if (f != g) then { "differ"; };
if (f - 1/3 == g) then { "equal"; };
