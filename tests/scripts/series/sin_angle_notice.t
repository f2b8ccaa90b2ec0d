// sin and cos of a series take its variable as an angle: the first time a
// variable becomes one, an information line names the new exponential and
// the Taylor series to write instead; later uses of that angle are silent.
T = ({x, 5})$ usetronc(T)$
s = sin(x)/(1 + x)$ s;
cos(3*x);
sin(2*y);
"the Taylor series, as SymPy gives it: x - x^2 + 5x^3/6 - ...";
_modenum = NUMRATMP$
_Sin(x, 5)/(1 + x);
