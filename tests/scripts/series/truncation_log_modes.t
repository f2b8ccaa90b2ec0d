// The logarithm under a truncation at the largest degree is refused at once
// in every numeric mode, as the quotient and the exponential are; the
// session goes on.
TL = ({x, 2147483647})$ usetronc(TL)$
log(1 + x);
1/(1 - x);
exp(x);
_modenum = NUMRAT$ log(1 + x);
_modenum = NUMRATMP$ log(1 + x);
_modenum = NUMFPMP$ log(1 + x);
_modenum = NUMDBLINT$ log(1 + x);
usetronc$
T4 = ({x, 4})$ usetronc(T4)$
_modenum = NUMRAT$
log(1 + x);
