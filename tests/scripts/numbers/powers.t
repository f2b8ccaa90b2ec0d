// Powers of numbers in every numeric mode reach the base kind's own power:
// integer exponents of either sign, a rational exponent with an exact root and
// one without, for real and complex bases. Exact modes stay exact where the
// value is rational (machine rationals take a root through doubles).
macro cases {
  a = (2/3)^3;
  a = 3^(-2);
  a = 2^-1;
  a = (1/3)^(-2);
  a = (-2)^(-3);
  a = 4^(1/2);
  a = 2^(1/2);
  a = (1/4)^(-1/2);
  a = (1+i)^(-2);
  a = (1+i)^(-1);
  a = (2*i)^(-3);
  a = (1+i)^3;
  a = (-4)^(1/2);
};
_modenum = NUMDBL$ %cases;
_modenum = NUMRAT$ %cases;
_modenum = NUMRATMP$ %cases;
_modenum = NUMFPMP$ _modenum_prec = 20$ %cases;
_modenum = NUMDBLINT$ %cases;
// Integer powers of fractions and of Gaussian fractions agree between the
// machine and the GMP rationals, over every sign of base and exponent.
bad = 0$
for p = -4 to 4 { for q = 1 to 3 { for n = -3 to 3 {
  if (p != 0 || n >= 0) then {
    _modenum = NUMRAT$ a = (p/q)^n$ c = (p/q + i/q)^n$
    _modenum = NUMRATMP$ b = (p/q)^n$ d = (p/q + i/q)^n$
    if (a - b != 0) then { bad = bad + 1$ };
    if (c - d != 0) then { bad = bad + 1$ };
  };
}; }; }$
bad;
