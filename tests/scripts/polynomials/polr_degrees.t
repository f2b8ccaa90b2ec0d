/* Degrees past the 32-bit integers: error 705, and the session goes on. */
_mode = POLPV;
(x^1500000000)^2;
x^2000000000*x^2000000000;
1 + x;
_mode = POLYV;
(x^1500000000)^2;
x^2000000000*x^2000000000;
1 + x;
