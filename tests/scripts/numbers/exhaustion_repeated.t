// Running out of memory costs nothing after it: after many exhaustions in one
// session the same statements fail the same way, every probe is right and the
// session ends with nothing leaked (see the setup).
! "cat session.txt";
