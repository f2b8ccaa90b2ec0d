// Division by zero is an error for every dividend and no value is made; a number
// divisor divides a series term by term.
a = 1;
try { a = 5/0; } catch { a; };
try { b = 0/0; } catch { "no b"; };
d = 2*x$
try { e = d/0; } catch { "no e"; };
z = 0.0$
try { f = 1.5/z; } catch { "no f"; };
g = (2*x + 4*x^2*y)/4;
h = (x/3)*3 - x;
k = 0/x;
