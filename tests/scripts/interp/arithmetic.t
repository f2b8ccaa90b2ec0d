// Operators on numbers go through the type table; powers group to the right.
a = 2$ b = a*3 + 1;
d = 2^3^2;
q = 3/4;
// A product that cancels leaves a constant under the same name.
s = (1+x)^2$
s = s - (1+x)^2;
