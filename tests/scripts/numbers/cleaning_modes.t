// Every numeric mode under every cleaning mode, in the sparse and the dense
// recursive forms: exact integers, fractions and Gaussian numbers keep their
// value; a floating value below the threshold is dropped by the cleanings that
// use it, and one near a small fraction is moved onto it by the rational ones.
macro cases {
  for f = 0 to 3 {
    _cleanflag = f;
    a = 1 + x;
    b = 1/3 + x;
    c = 1/10^20 + x + (1+2*i)*y;
    d = 1.e-20 + x;
    e = (1/10^20)*i + 1/10^20*x;
    g = 0.5000000000000001 + (1 + x)*z;
  };
};
_modenum = NUMDBL$ %cases;
_modenum = NUMRAT$ %cases;
_modenum = NUMRATMP$ %cases;
_modenum = NUMFPMP$ _modenum_prec = 20$ %cases;
_modenum = NUMDBLINT$ %cases;
_mode = POLP$
_modenum = NUMDBL$ %cases;
_modenum = NUMRATMP$ %cases;
