// An array indexed by a vector of positions, named or not, as by an integer.
dim t[1:5]$ t[1] = 1$ t[2] = 2$ t[3] = 3$ t[4] = 4$ t[5] = 5$
v = vnumR(2,4,1)$
k = 4$
t[k];
w = t[v]$ w[1]; w[3];
w = t[v+1]$ w[3];
w = t[vnumR(1,2,1)]$ w[2];
t[2*k-5];
u = v[v-1]$ u[3];
s = "a"$
t[s];
