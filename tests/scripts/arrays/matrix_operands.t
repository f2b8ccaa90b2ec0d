// The matrix product reads named operands in place: they are left as they
// were, an operand may take the product, and sub-arrays multiply as before.
s = [1, 2 : 3, 4]$
t = s . s$
t[1,1]; t[1,2]; t[2,1]; t[2,2];
s[1,1]; s[2,2];
s = s . s$
s[1,1]; s[1,2]; s[2,1]; s[2,2];
u = [1, 2, 3 : 4, 5, 6]$
c = [1 : 0 : -1]$
e = u . c$
e[1]; e[2];
f = u[1:2, 2:3] . s$
f[1,1]; f[2,2];
h = [0.5, 0.25 : 1, 2]$
d = [2, 0 : 0, 4]$
g = h . d$
g[1,1]; g[1,2]; g[2,1]; g[2,2];
g = h . h$
g[1,1]; g[2,2]; h[1,1]; h[2,2];
