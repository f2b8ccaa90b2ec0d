// A derivative of a power computed on two and on four workers under a memory
// budget: the power fails with error 436 or computes, never ends the kernel,
// and the session computes what follows (see the setup).
! "cat session.txt";
