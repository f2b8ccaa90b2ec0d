// A resultant and a gcd of a power on two workers under a memory budget:
// each fails with error 436 or computes, and the session computes what
// follows (see the setup).
! "cat session.txt";
