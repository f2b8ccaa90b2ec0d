v1 = vnumR[0 : 0.5 : 1 : 2 : 3]$
v2 = select(v1 > 1e300, v1)$
try { sort(v2); } catch { };
for j = 1 to 2 { q = accum(v1)$ _modenum = NUMFPMP$ q = reversevnum(v1)$ };
M = [2, 1 : 1, 3]$
eigenvalues(M);
