// roots_interval isolates real roots: asked for complex ones of a single
// polynomial it refuses (853) and assigns nothing, rather than answering the
// real roots alone; REAL isolates as before.
_modenum = NUMRATMP$
R = 7$
n = roots_interval(x^2+1, COMPLEX, 1E-6, R);
n = roots_interval((x^2+1)*(x-1/2), COMPLEX, 1E-6, R);
R;
n = roots_interval((x^2+1)*(x-1/2), REAL, 1E-6, R);
afftab(R);
