// naftab in a numeric mode whose vectors are not doubles: the output vectors
// it declares are the double vectors stored under their names, and a refused
// call leaves nothing behind.
_naf_icplx = 1$
t = 0.1*vnumR(0,600,1)$
x = cos(0.3*t)$ y = sin(0.3*t)$
_modenum = NUMFPMP$
// a new name, then the same name again
naftab(x, y, A, F, 601, 0.1, 0, 1)$
size(F);
naftab(x, y, A, F, 601, 0.1, 0, 2)$
size(F);
// refusals after the output vector was declared
_naf_iw = -2$
naftab(x, y, A, G, 601, 0.1, 0, 1);
_naf_iw = 1$
naftab(x, y, A, H, 601, 0.1, 0, 1, R, R);
naftab(x, y, A, K, 7000, 0.1, 0, 1);
size(G); size(K);
