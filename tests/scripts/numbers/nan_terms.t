// A NaN coefficient is neither a unit nor signed: it is always written, with
// the blank sign wherever it stands in a series.
_modenum = NUMFPMP$
n = log(-1);
s = 1 + n*X - n*Y;
t = n*X;
_modenum = NUMDBL$
m = log(-1);
u = 1 + m*X;
