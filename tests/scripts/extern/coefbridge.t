// The extension library of the installation answers from scripts: its three
// functions, the hidden context supplied, and its other exports not callable
// (gcd and coef_factor are words of the language: doubles have neither).
x = 1+y$
nameof(x);
nameof(1+y);
nameof(nosuchname);
d = lapack_getinstalldir()$
d;
coef_tabvar(3);
nameof();
"marker 1";
nameof(x, x);
"marker 2";
gcd(x, x);
"marker 3";
coef_factor(x, a, b);
"marker 4";
