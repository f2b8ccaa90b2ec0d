// A long sum typed in one expression gives the value of the same terms added one
// by one, whatever the terms' kinds.
include "gen.t";
p - p1;
r - r1;
r;
s - s1;
// a short sum adds left to right: 1e16 + 1 rounds back to 1e16 at each step
1e16 + 1 + 1 + 1 - 1e16;
1e16 + 1 + 1 + 1 + 1 + 1 + 1 + 1 - 1e16;
