// The integer fields of binary files: machine numbers truncate, MPFR numbers
// round to nearest (ties to even); NaN and values beyond a field's range
// write defined fields (the most negative one for 64-bit signed fields from
// machine numbers, else 0 for NaN and the nearest end of the range).
_endian = little$
writebin("b.bin", "%2d%4g", vnumR[2.9 : -2.9], vnumR[0.1 : 0.2]);
! "wc -c b.bin";
! "od -An -tx1 -w6 b.bin";
v = vnumR[0 : 1e30 : -1e30 : 70000.7] / vnumR[0 : 1 : 1 : 1]$
writebin("n.bin", "%8d%2u%4d", v, v, v);
! "od -An -tx1 -w14 n.bin";
_modenum = NUMFPMP$
m = vnumR[2.5 : 3.5 : -2.5 : 2.9] / vnumR[1 : 1 : 1 : 1]$
writebin("m.bin", "%2d%8d%8d", m, m / vnumR[0 : 1 : 1 : 1], (m - m) / (m - m));
! "od -An -tx1 -w18 m.bin";
_modenum = NUMDBL$
