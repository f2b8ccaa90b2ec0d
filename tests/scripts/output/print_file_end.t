// The file of print is closed, and checked, at reset and when the session ends.
! "cat ends.txt";
! "cat kept.txt";
// at reset: what print wrote is there afterwards
ecriture("reset.txt")$
print(0.25)$
reset;
lecture("reset.txt")$
read;
close;
// a file that cannot be kept fails the reset with its error
ecriture("/dev/full")$
print(0.25)$
try { reset; } catch { "caught"; };
"alive";
