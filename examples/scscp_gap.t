// zelk and GAP call each other over SCSCP. scscp_servers.sh starts GAP's
// server and zelk's, each on a free port, and writes the ports into ports.t.
_path = ""$
! "bash scscp_servers.sh start";
include "ports.t";
// integers travel exactly in this mode
_modenum = NUMRATMP$
// zelk calls GAP's procedures
c = scscp_connect("localhost", gapport)$
scscp_execute(c, "object", "scscp_transient_1", "Factorial", 25);
scscp_execute(c, "object", "scscp_transient_1", "NrPartitions", 100);
g = scscp_execute(c, "object", "scscp_transient_1", "Gcd", x^4 - 1, x^6 - 1);
// a cookie: the value stays on GAP's side until it is fetched
r = scscp_execute(c, "cookie", "scscp_transient_1", "Factorial", 30)$
scscp_get(r)/scscp_execute(c, "object", "scscp_transient_1", "Factorial", 28);
scscp_close(c)$
// GAP calls zelk's server, then stops it
! "gap -q gap_client.g";
! "bash scscp_servers.sh stop";
