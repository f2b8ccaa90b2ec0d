// A power is refused when its result would pass 2^32 bits, each factor
// counted by the bits it really adds (log2 of the base), not by its floor:
// 3^n has n log2 3 bits. Just past the bound each is refused (error 707)
// before any work.
_modenum = NUMRATMP$
3^2709822658;
5^1849741733;
7^2147483647;
7^1529898220;
10^1292913987;
(3/2)^1661520156;
(-3)^2709822658;
(1/3)^(-2709822658);
// small powers are unchanged, whatever the base's sign or kind
3^41 - 36472996377170786403;
(-5)^3;
(2/3)^5;
(1+2*i)^4;
(-1)^(10^20);
