// A plotting program that cannot start says why, in the session's language;
// the session goes on.
x = vnumR(0, 1, 0.5)$
try { plot(x, x); } catch { };
_graph = grace$
try { plot(x, x); } catch { };
"goes on";
