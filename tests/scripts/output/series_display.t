// A series in the default display style: a header line, one row per term and
// an empty line.
s = (1+x+y)^2;
