// Infinities and NaN are written by the same names in the double and the
// multiprecision modes, alone, in complex numbers and as series coefficients,
// whatever the digit count.
macro cases {
  a = log(0);
  b = -log(0);
  c = b + a;
  d = (1+i)*log(0);
  s = 1 + a*x + c*y;
};
_modenum = NUMDBL$ %cases;
_modenum = NUMFPMP$ _modenum_prec = 20$ %cases;
_affc = 1$ %cases;
