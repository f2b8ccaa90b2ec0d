// The default mode NUMDBL computes in doubles.
1/3 + 1/6;
2^70;
// NUMRATMP: exact integers and rationals, what exact algebra needs.
_modenum = NUMRATMP$
1/3 + 1/6;
2^70;
fac(25);
// NUMFPMP: MPFR floats of _modenum_prec decimal digits.
_modenum_prec = 40$
_modenum = NUMFPMP$
sqrt(2);
// NUMDBLINT: intervals of doubles that hold the exact result.
_modenum = NUMDBLINT$
1/3;
_modenum = NUMDBL$
_modenum;
