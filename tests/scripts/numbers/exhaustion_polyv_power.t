// An exact power in POLYV under a memory budget fails with error 436 or
// computes, and the session goes on (see the setup).
! "cat session.txt";
