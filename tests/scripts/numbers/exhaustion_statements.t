// Statements that ran out of memory inside workers, in the power of a Fourier
// block, in a power in POLYV and in a product of integers: each fails with
// error 436 or computes, and the session goes on to compute what follows it,
// a string of 128 MB after the product's exhaustion (see the setup).
! "cat session.txt";
