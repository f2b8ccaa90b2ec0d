// Arrays of numbers as vectors of the numeric mode: one dimension gives one
// vector, two give the array of the column vectors.
dim q[1:3]$
q[1] = 1$ q[2] = 2$ q[3] = 3$
afftab(dimtovnumR(q));
typeof(dimtovnumC(q));
m = [1, 2, 3 : 4, 5, 6]$
t = dimtovnumR(m)$
typeof(t);
size(t, 1);
afftab(t[1]);
afftab(t[3]);
c = [1, i]$
dimtovnumR(c);
cc = dimtovnumC(c)$
afftab(cc[2]);
dim s[1:2]$
s[1] = x$ s[2] = 1$
dimtovnumR(s);
dim d3[1:2, 1:1, 1:1]$
d3[1, 1, 1] = 1$ d3[2, 1, 1] = 2$
dimtovnumR(d3);
_modenum = NUMQUAD$
typeof(dimtovnumR(q));
1 + 1;
