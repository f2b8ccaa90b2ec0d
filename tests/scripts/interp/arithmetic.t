// Operators on numbers go through the type table; powers group to the right.
a = 2$ b = a*3 + 1;
d = 2^3^2;
q = 3/4;
// A product that cancels leaves a constant under the same name.
s = (1+x)^2$
s = s - (1+x)^2;
// Unary minus binds looser than a power; a borrowed value is left as it was.
c = -2^2;
e = -1.5;
m = -(1 - x);
m = -m$
m;
n = 5$ n2 = -n$ n;
// A value that cannot be negated: the error, and the rest of the input is dropped.
g = -"a";
h = 1;
