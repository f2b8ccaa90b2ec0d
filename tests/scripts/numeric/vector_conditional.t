// The element-wise conditional with a comparison as its condition: between two
// vectors, a constant and a vector, with a complex constant, and refused
// lengths; a condition made in another precision is never misread.
c = vnumR[1:0:2]$
writes(?(c > 0) : vnumR[10:20:30] : vnumR[-1:-2:-3]);
writes(?(c > 0) : 5 : vnumR[-1:-2:-3]);
writes(?(c >= 1) : vnumR[10:20:30] : 5);
z = ?(c > 0) : i : vnumR[-1:-2:-3]$
typeof(z); writes(z);
try { ?(c > 0) : vnumR[1:2:3:4] : vnumR[1:2:3]; } catch { };
// an MPFR condition chooses between double values
_modenum = NUMFPMP$
p = vnumR[1:0:2]$
_modenum = NUMDBL$
writes(?(p > 0) : vnumR[10:20:30] : vnumR[-1:-2:-3]);
writes(?(p > vnumR[0:3:0]) : 7 : vnumR[-1:-2:-3]);
"alive";
// in the MPFR mode the values are MPFR vectors and the result is one too
_modenum = NUMFPMP$
p = vnumR[1:0:2]$
q = vnumR[0:0:3]$
m = ?(p > q) : vnumR[10:20:30] : vnumR[-1:-2:-3]$
typeof(m); writes(m);
mz = ?(p > q) : i : vnumR[-1:-2:-3]$
typeof(mz); writes(mz);
writes(?(p > q) : vnumR[10:20:30] : 1/4);
writes(?(p > q) : 7 : 8);
try { ?(p > q) : vnumR[1:2] : vnumR[1:2:3]; } catch { };
_modenum = NUMDBL$
"alive";
