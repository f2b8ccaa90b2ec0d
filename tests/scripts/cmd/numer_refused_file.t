// numer and denom of values they do not take, as a script file: each refusal
// is caught and the later lines run.
t = ({x, 3})$
try { r = numer(t); } catch { };
try { r = denom("abc"); } catch { };
numer(2/6);
z = 5$
z;
