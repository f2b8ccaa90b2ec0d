// Counted loops and sums: ranges, steps, the loop variable's scope. Each error
// sits in a try so that the script goes on.
for j = 1 to 3 { "tick"; };
for j = 3 to 1 { "no"; };
try { for j = 1 to 2 step 0 { "never"; }; } catch { };
try { t = sum k = 1 to 2 { "body"; }; } catch { };
try { j; } catch { };
j = "outer"$ for j = 1 to 2 { "inner"; }; j;
for j = 1 to 3 { "once"; stop; "not shown"; };
"after stop";
s = sum k = 1 to 4 { return k^2; };
e = sum k = 3 to 1 { return k; };
x = 0$ for j = 1 to 3 { x = x + j; }$ x;
_info off$ try { t = sum k = 1 to 2 { 1$ }; } catch { "caught silently"; }; _info on$
// a start too large for one step to move it: the step's sign gives the
// direction in every mode, here none is taken; the count is shown after
_modenum = NUMDBLINT$
n = 0$ for j = 2^63-1 to 1 { n = n + 1$ }$ n;
n = 0$ for j = -2^63+1 to -1 step -1 { n = n + 1$ }$ n;
n = 0$ for j = 2^63-1 to 2^63+10000 step 2^62 { n = n + 1$ }$ n;
n = 0$ for j = 3 to 1 step -1 { n = n + 1$ }$ n;
_modenum = NUMDBL$
n = 0$ for j = 2^63-1 to 1 { n = n + 1$ }$ n;
"the session goes on";
