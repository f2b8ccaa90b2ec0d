// interpol: the values at new abscissas given in any order, each on its own
// piece; tables given ascending or descending; the errors of the data.
x = vnumR[0:1:2]$ y = vnumR[0:10:0]$
afftab(interpol(LINEAR, x, y, vnumR[-1:0.5:1:3]));
// descending abscissas with the ordinates reversed, new abscissas descending
afftab(interpol(LINEAR, vnumR[2:1:0], vnumR[0:10:0], vnumR[3:1:0.5:-1]));
// unordered new abscissas
afftab(interpol(LINEAR, vnumR[0:1:2:3], vnumR[0:10:0:10], vnumR[2.5:0.5:3]));
// a jump: the value on each side of the repeated abscissa
afftab(interpol(LINEAR, vnumR[0:1:1:2], vnumR[0:1:5:6], vnumR[1.5:1]));
// value 1 and slope 2 at 0, value 3 at 1: the line 1+2t
t = vnumR(-1, 2, 0.25)$
max(abs(interpol(HERMITE, vnumR[0:0:1], vnumR[1:2:3], t, 2) - (1+2*t)));
// the parabola through three points, beyond both ends too
max(abs(interpol(QUADRATIC, vnumR[0:1:3], vnumR[1:2:10], t) - (1+t^2)));
// two points: the spline is the line; unsorted abscissas are sorted
afftab(interpol(SPLINE, vnumR[3:1], vnumR[7:3], vnumR[5:0:2]));
max(abs(interpol(SPLINE, vnumR[2:0:3:1], vnumR[5:1:7:3], t) - (1+2*t)));
interpol(HERMITE, vnumR[0:0:1], vnumR[1:2:3], t, 0);
interpol(HERMITE, vnumR[0:1:2], vnumR[1:2:3], t, 3);
interpol(LINEAR, vnumR[0], vnumR[1], t);
interpol(QUADRATIC, x, vnumR[1:2], t);
vnumR e$ interpol(LINEAR, x, y, e); interpol(SPLINE, e, e, x);
interpol(LINEAR, vnumR[0:2:1], y, t);
interpol(HERMITE, vnumR[0:1:0:2], vnumR[0:1:2:3], t, 1);
// the result and the values survive an error
u = interpol(LINEAR, x, y, vnumR[0.25])$
interpol(QUADRATIC, vnumR[3:1:2], y, t);
afftab(u);
// in multiprecision the vectors are computed in doubles, the result converted back
_modenum = NUMFPMP$
v = interpol(LINEAR, vnumR[0:1], vnumR[0:4], vnumR[0.25:0.5])$
afftab(v);
