// Sines and cosines of forms linear in one angle, written exactly with the
// exponentials of the angle, created once and then reused.
cos(x);
cos(x) - (_EXx1 + _EXx1^-1)/2;
sin(x) - (_EXx1 - _EXx1^-1)*(-i/2);
cos(3*x) - (_EXx1^3 + _EXx1^-3)/2;
sin(-2*x) + (_EXx1^2 - _EXx1^-2)*(-i/2);
// a slope that is not an integer has an exponential of its own, and the
// whole multiples of it are its powers; one that the exponentials of its
// angle would not hold as a power is refused
_modenum = NUMRAT$
sin(hw/2);
sin(hw/2) - (_EXhw1 - _EXhw1^-1)*(-i/2);
cos(3*hw/2) - (_EXhw1^3 + _EXhw1^-3)/2;
cos(hw) - (_EXhw1^2 + _EXhw1^-2)/2;
try { sin(x/2); } catch { "x has _EXx1"; };
try { cos(hw/3); } catch { "hw has _EXhw1"; };
cos(x + y);
_modenum = NUMDBL$
// a real constant part is a phase: numbers exp(i) and exp(-i)
cos(x + 1) - (exp(i)*_EXx1 + exp(-i)*_EXx1^-1)/2;
_mode = POLP$
cos(2*x) - (_EXx1^2 + _EXx1^-2)/2;
_mode = POLY$
// an integer slope past any exponent has an exponential of its own
deriv(cos(3000000000*x), x) + 3000000000*sin(3000000000*x);
cos(0);
sin(0);
// no degree-one part, a slope that is not real, a constant part that is not
// real, an exponential as the angle
try { cos(x^2); } catch { "cos(x^2)"; };
try { cos(2 + 3*i*x); } catch { "cos(2+3ix)"; };
try { r = cos(x + 2*i); } catch { "cos(x+2i)"; };
try { sin(x*y); } catch { "sin(xy)"; };
try { cos(_EXx1); } catch { "cos(E)"; };
try { cos(1/x); } catch { "cos(1/x)"; };
// Random forms a*x + b*y + c with integer slopes, exact in GMP rationals:
// sin^2 + cos^2 = 1, the addition formulas, and the derivative.
_modenum = NUMRATMP$
// t and u become angles here, in a fixed order, not by the first draw
r = cos(t + u)$
bad = 0$
for k = 1 to 12 {
  a = random(10) - 5$ b = random(6) - 3$ c = random(8) - 4$
  if (a == 0) then { a = 1$ };
  if (c == 0) then { c = -2$ };
  p = a*t + b*u$ q = c*t + u$
  if (sin(p)^2 + cos(p)^2 - 1 != 0) then { bad = bad + 1$ a; b; c; };
  if (cos(p + q) - (cos(p)*cos(q) - sin(p)*sin(q)) != 0) then { bad = bad + 1$ a; b; c; };
  if (sin(p + q) - (sin(p)*cos(q) + cos(p)*sin(q)) != 0) then { bad = bad + 1$ a; b; c; };
  if (cos(2*p) - (2*cos(p)^2 - 1) != 0) then { bad = bad + 1$ a; b; c; };
  if (deriv(sin(p), t) - a*cos(p) != 0) then { bad = bad + 1$ a; b; c; };
  if (deriv(cos(p), u) + b*sin(p) != 0) then { bad = bad + 1$ a; b; c; };
}$
bad;
// Random real phases and slopes in doubles: the same identities to rounding,
// where only a constant may be left; the slopes are multiples of 1/4, powers
// of the exponential of v/4 made first.
_modenum = NUMDBL$
r = cos(v/4)$
bad = 0$
for k = 1 to 12 {
  a = (random(10) - 5)/4$ c = random(100)/7$
  if (a == 0) then { a = 1/4$ };
  p = a*v + c$
  d = sin(p)^2 + cos(p)^2 - 1$
  if (abs(d) > 1e-12) then { bad = bad + 1$ a; c; };
}$
bad;
// One exponential for one angle however many iterations of a parallel loop
// linearise it at once.
wv = w$
dim tc[1:100]$
macro cosines[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { tc[j] = cos(j*w)$ }; }; };
%cosines[100]$
bad = 0$
for j = 1 to 100 { if (tc[j] - (_EXw1^j + _EXw1^-j)/2 != 0) then { bad = bad + 1$ }; }$
bad;
// The same for the cosine of an array, whose elements run in parallel.
wz = z$
dim tz[1:100]$
for j = 1 to 100 { tz[j] = j*z$ }$
cz = cos(tz)$
bad = 0$
for j = 1 to 100 { if (cz[j] - (_EXz1^j + _EXz1^-j)/2 != 0) then { bad = bad + 1$ }; }$
bad;
// Blocks have no sine or cosine; the block series stays as it was.
_mode = POLP$
inithomogene(2, 3)$
varhomogene(hx, hy)$
hs = hx + 2*hy$
_info off$ homogene(hs)$ _info on$
_mode = POLH$
try { cos(hs); } catch { "cos of blocks"; };
try { r = sin(hs); } catch { "sin of blocks"; };
hs - (hx + 2*hy);
