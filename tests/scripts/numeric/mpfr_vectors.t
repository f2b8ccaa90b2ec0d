// Vectors of the MPFR mode: declarations, ranges, element functions in both
// kinds, whole-vector operations, and the vectors across a change of mode.
_modenum = NUMFPMP$ _modenum_prec = 25$
vnumR v; vnumC c;
v = vnumR(1, 3);
afftab(v);
afftab(sqrt(vnumR[4 : -1 : 0]));
afftab(sqrt(vnumC[4 : -1]));
afftab(exp(vnumR(0, 1, 0.5)));
afftab(vnumR(0, 5, 2));
afftab(fac(vnumR[3 : 1e18 : -1]));
afftab(accum(v));
afftab(reversevnum(v));
afftab(-v);
sum(sqrt(v));
prod(v);
imax(vnumR[1 : 5 : 2]);
c = vnumC(v);
afftab(abs(vnumC[3 + 4*i]));
try { vnumR(2, 1, 1); } catch { };
try { vnumR(1, 1, 0); } catch { };
// a vector read in another mode is converted to that mode's kind
_modenum = NUMDBL$
u = v$
afftab(u);
w = vnumR[0.5 : 1.5]$
_modenum = NUMFPMP$
u = w$
afftab(u);
