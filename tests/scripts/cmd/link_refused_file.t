// A link to something that is not a named series, as a script file: each
// refusal is caught and the later lines run.
s = 1 + y$
try { make_link((x, 1)); } catch { };
try { make_link((x, y)); } catch { };
try { make_link((x, "str")); } catch { };
make_link((x, s));
x;
r = 2$
r;
