// Exact powers whose result cannot be held are refused before GMP starts,
// whatever the exponent's size: the ones whose size times the base's bits
// passes 64 bits included. Each refusal is followed by a statement that shows
// the session and the earlier values alive.
_modenum = NUMRATMP$
kept = 3^100$
v = 9223372036854775807 ^ -9223372036854775808;
v = 9223372036854775807 ^ 9223372036854775807;
v = 5 ^ -9223372036854775808;
v = 7 ^ 4611686018427387904;
v = (2/3) ^ -9223372036854775808;
v = (2/3) ^ 4611686018427387904;
v = (1+i) ^ 4611686018427387904;
v = (2/3+i) ^ -9223372036854775808;
kept - 3^100;
// the units take any exponent, and what fits is computed
(-1) ^ -9223372036854775808;
(-i) ^ 9223372036854775807;
1 ^ 9223372036854775807;
(-2) ^ 63 + 2^63;
v = 3^-40$ v * 3^40;
