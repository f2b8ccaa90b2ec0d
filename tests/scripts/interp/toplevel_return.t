// A return outside a procedure, at the console or in a script file: nobody takes
// the value, which goes with the frame (run with leak detection).
keep = 1 + x$
return keep * 2;
macro f[a] { return a + 1; };
b = %f[keep]$
return b;
b;
