// A return whose name does not exist fails, at the top and in a procedure,
// and keeps nothing of the name: the session goes on.
macro lost { return macro_optargs[1]; };
try { %lost; } catch { };
return macro_optargs[1];
try { nosuch(1); } catch { return nosuch[2]; };
"still here";
