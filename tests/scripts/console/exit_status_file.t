// exit(3) in a script file, inside a procedure inside a loop: the status
// asked for ends the session from there.
macro check[k] { if (k == 2) then { exit(3); }; };
for k = 1 to 4 { %check[k]; msg("k = %d\n", k); };
"not reached";
