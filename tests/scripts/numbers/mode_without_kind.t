// Literals take the kind of the numeric mode: MPFR numbers of the context's
// precision in NUMFPMP, GMP integers and Gaussian integers in NUMRATMP. A
// literal whose kind is not built yet is an error the script can catch, and
// the session goes on.
_modenum=NUMFPMP$
try { a = 2; } catch { "c1"; };
try { b = 2.5; } catch { "c2"; };
try { c = 123456789012345678901234567890; } catch { "c3"; };
try { d = 12345678901; } catch { "c4"; };
_modenum=NUMRATMP$
e = 1;
e2 = 1 + i;
_modenum=NUMDBL$
f = 3;
