// Deeply nested and very long expressions compute their value: the evaluation
// stack grows, sums are evaluated without one native frame per term.
include "gen.t";
a199; a300; a10000;
// the same alternating products built by a loop: the differences are zero
q = x$ for k = 1 to 199 { q = x*(1 - q)$ }; p199 - q;
for k = 200 to 300 { q = x*(1 - q)$ }; p300 - q;
s;
