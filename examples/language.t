// Statements end in ; (the value is shown) or $ (silent).
n = 10$
s = 0$
for j = 1 to n { s = s + j^2$ };
s;
k = 0$
while (k*k < 50) do { k = k + 1$ };
k;
// A procedure: the arguments in brackets, called with %.
macro fact[m] { if (m <= 1) then { return 1; } else { return m*%fact[m-1]; }; };
%fact[10];
// Arrays, and strings joined with +.
dim a[1:4]$
for j = 1 to 4 { a[j] = j^2$ };
a[3];
name = "Kepler"$
name + " " + str(1609);
if (s == 385) then { msg("sum of squares: %g\n", s); };
p = (1 + x)^3;
