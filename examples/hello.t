// A first zelk script.
s = (1+x+y)^2;
