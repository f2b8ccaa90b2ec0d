// Variables replaced by variables: the result follows the session's order of
// variables, merging terms that meet; a pair given twice is refused.
w = y + t$
s = (1+x)^2*(1+2*z)$
substvar(s, (x, y));
substvar(s, (x, z));
substvar(s, (x, t), (z, y));
substvar(s, (x, y), (x, y));
substvar(s, (x, y), (x, t));
s;
_mode = POLP$
p = substvar(s, (z, t))$
_mode = POLY$
p;
substvar(s, (x, y)) - (1+y)^2*(1+2*z);
