// Through a pipe, a session whose statements all succeed ends with status 0.
x = 2; x*x;
try { 1/0; } catch { "caught"; };
