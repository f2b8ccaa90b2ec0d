// A data file whose write fails or is refused keeps its older content, and
// a write that succeeds replaces it: beyond the file size limit (the run of
// the setup), for a format writebin refuses, and on a full device.
! "cat limit.txt";
! "cat d.txt d.bin e.txt p.txt";
! "ls";
v = vnumR(1, 3)$
writebin("keep.bin", "%x", v);
writebin("keep.bin", "%e%e", v);
writebin("keep.bin", "%e", vnumC[1 + 2*i]);
write("keep.bin", [0:2], v);
! "cat keep.bin";
write("/dev/full", v);
writebin("/dev/full", "%e", v);
writebin("keep.bin", "%4d", v);
! "od -An -tx1 keep.bin";
write("d.txt", v);
! "cat d.txt";
! "ls";
