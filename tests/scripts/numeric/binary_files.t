// Numerical binary files: fixed records of machine fields in the byte order
// of _endian, written from vectors and read back into the mode's vectors.
_endian = little$
writebin("b.bin", "%4d%e", vnumR(1, 3), vnumR[0.5 : 1.5 : 2.5]);
! "od -An -tx1 -w12 b.bin";
vnumR p, q$
readbin("b.bin", "%4d%e", p, q);
writes(p, q);
_endian = big$
writebin("c.bin", "%4d%e", vnumR(1, 3), vnumR[0.5 : 1.5 : 2.5]);
! "od -An -tx1 -w12 c.bin";
readbin("c.bin", "%4d%e", p, q);
writes(p, q);
// the other byte order reads byte-reversed fields
_endian = little$
readbin("c.bin", "%4d%e", p, q);
writes(p);
// every token: unsigned, signed, single and double fields
w = vnumR[-2 : 70000 : 2.5]$
writebin("t.bin", "%2u%4u%8u%u%2d%4d%8d%d%4g%hg%he%hE%e%E%g%8g", w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w);
! "wc -c t.bin";
vnumR u1, u2, u3, u4, s1, s2, s3, s4, f1, f2, f3, f4, d1, d2, d3, d4$
readbin("t.bin", "%2u%4u%8u%u%2d%4d%8d%d%4g%hg%he%hE%e%E%g%8g", u1, u2, u3, u4, s1, s2, s3, s4, f1, f2, f3, f4, d1, d2, d3, d4);
writes(u1, u2, u3, s1, s2, s3, f1, d1);
// shorter vectors give zero fields; a range picks records
writebin("z.bin", "%d%d", vnumR(1, 3), vnumR(1, 5));
! "od -An -tx1 -w8 z.bin";
w = vnumR(1, 12)$
writebin("r.bin", "%d", w);
readbin("r.bin", [2:9:3], "%d", p);
writes(p);
writebin("r.bin", [2:6:2], "%d", w);
readbin("r.bin", "%d", p);
writes(p);
// arrays of vectors take one column per element; complex vectors two
t = vnumR[0, 0, 0]$
writebin("a.bin", "%e%e%e", vnumC[1 + 2*i : 3 - i], vnumR[5 : 6]);
readbin("a.bin", "%e%e%e", t);
writes(t[1], t[2], t[3]);
// format errors
writebin("e.bin", "%4d %e", w, w);
writebin("e.bin", "x%4d%e", w, w);
writebin("e.bin", "%e", vnumC[1 + 2*i]);
writebin("e.bin", "%e%e", w);
writebin("e.bin", "%x", w);
readbin("a.bin", "%e%e", t);
readbin("a.bin", "%e%e%e%e", t);
readbin("a.bin", "%e", (p, 2));
// records the file does not hold
readbin("b30.bin", "%4d", p);
readbin("b30.bin", [1:7], "%4d", p);
size(p);
readbin("b30.bin", [1:8], "%4d", p);
readbin("b30.bin", [9:12], "%4d", p);
// values without binary fields are refused before anything is written
s = "abc"$
writebin("e.bin", "%e", s);
_modenum = NUMRATMP$
r = vnumQ(0, 1, 1/2)$
writebin("e.bin", "%e", r);
_modenum = NUMDBL$
readbin("a.bin", "%e%e%e", s);
// the MPFR mode reads into MPFR vectors
_modenum = NUMFPMP$
_modenum_prec = 20$
readbin("b.bin", "%4d%e", p, q);
afftab(q);
_modenum = NUMDBL$
