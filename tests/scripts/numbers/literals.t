// An integer literal past 64 bits and a decimal literal are doubles in the
// double and machine-rational modes; the largest 64-bit integer still reads.
_modenum = NUMRAT$
b = 123456789012345678901234567890;
c = 1.5;
_modenum = NUMDBL$
d = 123456789012345678901234567890;
e = 9223372036854775807;
f = 0.0;
