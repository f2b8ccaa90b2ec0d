M = [log(-1.0), 1 : 1, 2]$
eigenvalues(M);
eigenvectors(M, V, L);
_modenum = NUMFPMP$
naftab(vnumR[1:2], vnumR[1:2], A, F, 0, 0.1, 0, 2);
