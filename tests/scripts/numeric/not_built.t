// The values these commands once left untouched (every one is built now):
// a vector keeps its size and an unknown name has no type.
x = vnumR(0, 1, 0.25)$
z = vnumC[1 : 2 : 3]$
m = [1, 2 : 3, 4]$
size(x);
typeof(A);
