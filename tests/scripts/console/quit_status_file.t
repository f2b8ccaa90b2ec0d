// A script that asks for a status ends with it, as make reads it: the
// statement a user writes to stop a build on a wrong size.
x = 2$
if (x == 2) then { msg("wrong size\n")$ exit(2); };
"not reached";
