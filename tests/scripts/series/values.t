// Series and constants as values: a power of a series, a series that
// collapses to a constant under its own name, named operands left alone.
s = (1+x+y)^2;
p = s - (1+x+y)^2;
c = 3*2;
u = x*(1+y);
s;
