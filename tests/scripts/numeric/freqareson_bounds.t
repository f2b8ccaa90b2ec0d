// freqareson tries every combination up to the order: a count of combinations
// too large to try is refused before the search, and the matches of a long
// search are stored at a cost linear in their number.
K = 1$ D = 2$
freqareson(0, vnumR[1:2], K, 2147483647, 2, D);
freqareson(0, vnumR[1:2:3], K, 2000, 0.5, D);
freqareson(1, vnumR[1:1:1:1:1:1:1:1:1:1:1:1], K, 40, 0.5, D);
// refused: the names keep their values
K; D;
// neighbours under the bound run and find every match: 14741 of them
freqareson(0, vnumR[1:2:3], K, 200, 0.5, D)$
size(D); max(abs(D)); size(K[3]);
freqareson(0, vnumR[1:2], K, 4, 2, D)$
afftab(K[1]); afftab(K[2]); afftab(D);
"alive";
