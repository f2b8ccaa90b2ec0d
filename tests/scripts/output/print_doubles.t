// print writes doubles, which read gives back: a value that no double holds
// (an exact integer or rational, a multiprecision number, an interval) is
// refused, one that a double holds is written in every mode.
ecriture("d.txt")$
print(0.1)$ print(3)$ print(2^60)$
_modenum = NUMRATMP$
print(2^200+1);
print(2^53+1);
print(-2/3);
print(2^200)$ print(3/4)$ print(-7)$
_modenum = NUMRAT$
print(1/3);
print(5/8)$
_modenum = NUMFPMP$
print(1/3);
print(1/4)$
_modenum = NUMDBLINT$
print(0.1);
print(<1|2>);
print(3)$
_modenum = NUMDBL$
print(x);
close$
! "cat d.txt";
lecture("d.txt")$
a = read$ b = read$ c = read$ d = read$ e = read$ f = read$ g = read$ h = read$ k = read$
close$
a - 0.1; b - 3; c - 2^60; d - 2^200; e - 3/4; f + 7; g - 5/8; h - 1/4; k - 3;
