// A sine refused while memory runs out leaves no exponential half made: the
// same sine again is the value a fresh session gives (see the setup).
! "cat again.txt";
