// A sum loop of products inside a procedure accumulates in place: a sum that
// cancels to a number, and a product that fails midway, leave the session
// and the other values alive.
macro cancel[a] { s = sum k = 1 to 2 { return a*((-1)^k); }$ return s; };
%cancel[x];
%cancel[x + y];
macro grow[a] { s = sum k = 1 to 3 { return a*k; }$ return s; };
%grow[x + 1];
macro bad[a, b] { s = sum k = 1 to 2 { return a*b; }$ return s; };
%bad[x, "text"];
"alive";
%grow[y];
