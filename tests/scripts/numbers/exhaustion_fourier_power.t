// The power of a Fourier block of large integers under a memory budget fails
// with error 436 or computes, the block is freed once, and the session goes
// on with the operand (see the setup).
! "cat session.txt";
