// A truncation held by saved settings can be neither deleted nor replaced,
// as a script file: each refusal is caught and the later lines run.
t = ({x, 2})$
usetronc(t);
save_env;
usetronc;
try { delete(t); } catch { };
try { t = 5; } catch { };
t;
rest_env;
(1 + x)^3;
usetronc;
delete(t);
s = 1 + x$
s;
