// A rational fraction takes integer powers; a power that is not an integer
// (a square root among them) is refused with its own message, and the
// session goes on.
fracvar(x)$ f = 1/(1 + x)$
f^2;
try { f^(1/2); } catch { };
try { f^0.5; } catch { };
try { sqrt(f); } catch { };
f^(-1);
