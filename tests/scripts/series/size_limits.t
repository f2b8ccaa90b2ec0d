// A dense span chosen by the script that cannot fit in memory stops the file
// with a numbered error before anything is built.
_mode = POLP$
v = (1 + x)^2;
s = 1 + x^2000000000;
