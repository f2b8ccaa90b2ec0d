// Exact values read in the double interval mode are enclosed by their interval,
// never a point at a rounded value; 3/4 reads as the double 0.75 does (the
// printer rounds the bounds outward). Complex values have each part enclosed.
_modenum = NUMRATMP$
a = 1/3$
b = 2^70 + 1$
h = 3/4$
z = 1/3 - 2*i/7$
g = 2^70 + 1 + 3*i$
_modenum = NUMDBL$
w = 0.75$
_modenum = NUMRATMP$
_modenum = NUMDBLINT$
c = a + 0;
d = b + 0;
e = b * a;
f = h;
t = w;
m = z;
n = g;
