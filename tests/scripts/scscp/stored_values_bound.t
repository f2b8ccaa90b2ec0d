// Values stored on a server have a bound of their own: a store past it is
// refused for memory, the values kept stay whole, and other calls are
// answered.
include "port.t";
_modenum = NUMRATMP$
p = (x+1)^2000$
c = scscp_connect("localhost", port)$
r1 = scscp_put(c, p, "session")$
r2 = scscp_put(c, p, "session")$
r3 = scscp_put(c, p, "session")$
scscp_get(r1) - p;
scscp_get(r2) - p;
scscp_execute(c, "object", "arith1", "plus", 1, 2);
scscp_execute(c, "object", "scscp_transient_1", "SCSCP_QUIT")$
