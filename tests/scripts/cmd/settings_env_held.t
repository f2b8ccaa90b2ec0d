// A truncation held by saved settings can be neither deleted nor replaced:
// the name keeps its value and the settings come back safely.
t = ({x, 2})$
m = ({y, 1})$
usetronc(t);
usetrmon(m);
save_env;
usetronc;
efftrmon;
delete(t);
t = 5;
delete(m);
m = 1;
t;
m;
rest_env;
statronc;
(1 + x)^3;
// Once the settings no longer hold them, both names are free again.
usetronc;
efftrmon;
delete(t);
m = 5;
m;
// A procedure's private truncation leaves the saved settings at its end.
macro f { private p; p = ({x, 1}); usetronc(p); save_env; usetronc; return 1; };
r = %f$
rest_env;
statronc;
