// The square root in the exact modes: exact when the root is rational, else
// the double the power one half gives.
_modenum = NUMRATMP;
sqrt(2); 2^(1/2);
sqrt(4); 4^(1/2);
sqrt(2/9); (2/9)^(1/2);
sqrt(4/9); (4/9)^(1/2);
sqrt(-2);
sqrt(123456789012345678901234567890);
sqrt(123456789012345678901234567890^2);
_modenum = NUMRAT;
sqrt(2); 2^(1/2);
sqrt(4/9);
