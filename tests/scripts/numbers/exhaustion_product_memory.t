// A product of two integers of 53 MB that memory cannot hold fails with
// error 436 and gives back what it held, GMP's scratch included: the same
// session then builds a string of 128 MB, as a fresh one does (see the setup).
// So does a session after a refused product of series, repeated: the
// operands handed to the product and the packings of its numbers go with it.
! "cat session.txt";
