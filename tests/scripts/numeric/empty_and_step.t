// The smallest and largest element of an empty vector, and ranges whose step
// is not positive, shown or assigned.
v = vnumR(1,3,1)$
resize(v, 0)$
min(v);
max(v);
imin(v);
imax(v);
w = vnumR(1,10,1)$
w[1:10:0];
w[1:10:-2];
u = w[1:10:0];
w[3];
