// Operations on a vector as a whole: cumulative sums, reversal, negation and
// the element factorial; a named operand is left as it was.
afftab(accum(vnumR[1 : 2 : 3]));
afftab(accum(vnumR[1e16 : 1 : -1e16]));
v = vnumR[1 : 2 : 3]$
w = reversevnum(v)$
afftab(v);
afftab(w);
afftab(-vnumR[0 : 2]);
afftab(-vnumC[1 + 2*i]);
afftab(fac(vnumR[-1 : 0 : 2.9 : 171]));
afftab(fac(vnumR[1e18]));
afftab(reversevnum(vnumC[1 : i]));
fac(vnumC[i]);
1 + 1;
