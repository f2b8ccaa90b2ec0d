// The same series in the distributed one-line style and in the factorized style.
s = (1+x+y)^2$
_affdist = 1$
s;
_affdist = 0$
s;
