// A value put into a fraction variable brings its other variables out of the
// fraction: subst gives the form the session's own arithmetic gives, so the
// difference with that form is 0.
_modenum = NUMRATMP$
s = u + v + w$
fracvar(u, w)$
r = subst(3*u*v/(w^2 + 1), u, 4*v/3)$
r;
r - 4*v^2/(w^2 + 1);
q = subst((-4 + 2*w - w^2/4)*w/(3*u), w, v)$
q - (-4 + 2*v - v^2/4)*v/(3*u);
"a value in fraction variables alone stays inside the fraction";
subst(3*u*v/(w^2 + 1), u, w + 1) - 3*(w + 1)*v/(w^2 + 1);
