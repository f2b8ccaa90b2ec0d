// A size past the bound the table of words gives its argument is refused before
// any work, naming the word, the argument and the bound; the session goes on,
// and a size at the bound is computed.
_Tan(z, 32768);
_Tan(z, 1025);
bin(x, 0.5, 3e7);
freqareson(2, vnumR[0 : 0.5 : 1 : 2 : 3], K, 64, 1.5, D);
A = integnum(1000000, 0.5, 7, 1E-6, 1, 1E-3, REAL, (x, y, 1), (y, -x, 0));
n = 5000001$
fac(n);
SinE(51);
t = _Tan(z, 1024)$
puismax(t, z);
s = bin(x, 0.5, 32768)$
puismax(s, x);
