// A save refused while memory runs out keeps the file it would have replaced
// and leaves nothing half written (see the setup).
! "cat saved.txt";
