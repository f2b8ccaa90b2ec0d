// Commands whose workers are not built yet answer error 701 without touching
// their arguments; the session and its values live on.
x = vnumR(0, 1, 0.25)$
z = vnumC[1 : 2 : 3]$
m = [1, 2 : 3, 4]$
size(x);
typeof(A);
