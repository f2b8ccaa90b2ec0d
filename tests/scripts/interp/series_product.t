// The example of the README: a series computed and shown at the default settings.
s = (1+x+y)^2;
