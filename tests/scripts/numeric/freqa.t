// Integer combinations of fundamental frequencies.
// freqa: 0.7 = 1 - 0.3 at order 2, 3 = 3*1 and -3 its opposite
freqa(vnumR[0.7:3:-3], vnumR[1:0.3], K, FL, 5, 1e-9, D)$
afftab(K[1]); afftab(K[2]);
afftab(FL);
if (max(abs(D)) < 1e-15) then { msg "differences below 1e-15"; };
// a frequency with no combination: flag 0, coefficients and difference 0
freqa(vnumR[0.123:2], vnumR[1], K, FL, 3, 1e-9, D)$
afftab(K[1]); afftab(FL); afftab(D);
// every resonance of 2 with the fundamental 1, in the order found
freqareson(2, vnumR(1,1,1), K, 3, 1.5, D)$
afftab(K[1]); afftab(D);
freqareson(2, vnumR(1,1,1), K, 3, 0.5, D)$
afftab(K[1]); afftab(D);
// refusals assign nothing
K = 1$ FL = 2$ D = 3$
freqa(vnumR[1], vnumR[1], K, FL, 3, 1e-9, K);
freqa(vnumR[1], vnumR[1], K, K, 3, 1e-9, D);
vnumR e$
freqa(vnumR[1], e, K, FL, 3, 1e-9, D);
freqareson(2, e, K, 3, 0.5, D);
freqareson(2, vnumR[1], K, 3, 0.5, K);
K; FL; D;
// an empty list of frequencies gives empty results
freqa(e, vnumR[1], K, FL, 3, 1e-9, D)$
size(FL); size(D); size(K[1]);
// in the MPFR mode the vectors are converted to doubles, with a warning
_modenum = NUMFPMP$
freqa(vnumR[0.7], vnumR[1:0.3], K, FL, 5, 1e-9, D)$
afftab(K[2]);
freqareson(2, vnumR[1], K, 3, 0.5, D)$
afftab(K[1]);
_modenum = NUMDBL$
