// A zero divisor is the division-by-zero error in every numeric mode and in
// every operation that divides: quotients, remainders, Euclidean divisions,
// zero to a negative power (integer or not), and a series divided by zero.
// Zero to a positive power is zero and to the power 0 is one; constants divide
// exactly, with a zero remainder.
macro cases {
  try { a = 5/0; } catch { "5/0"; };
  try { a = 0/0; } catch { "0/0"; };
  try { a = (1+i)/0; } catch { "(1+i)/0"; };
  try { a = mod(5, 0); } catch { "mod(5, 0)"; };
  try { a = mod(5/2, 0); } catch { "mod(5/2, 0)"; };
  try { a = mod(0, 0); } catch { "mod(0, 0)"; };
  try { a = 7 mod (3 - 3); } catch { "7 mod (3-3)"; };
  try { a = 0^(-1); } catch { "0^(-1)"; };
  try { a = 0^(-2); } catch { "0^(-2)"; };
  try { a = 0^(-1/2); } catch { "0^(-1/2)"; };
  try { a = (0*i)^(-3); } catch { "(0*i)^(-3)"; };
  try { a = (1 + x)/(x - x); } catch { "(1+x)/0"; };
  try { div(5, 0, q, r); } catch { "div(5, 0)"; };
  try { div(1 + x, 0, q, r); } catch { "div(1+x, 0)"; };
  div(7, 2, q, r);
  q;
  r;
  a = 0^(1/2);
  a = 0^0;
  a = mod(7, 3);
};
_modenum = NUMDBL$ %cases;
_modenum = NUMRAT$ %cases;
_modenum = NUMRATMP$ %cases;
_modenum = NUMFPMP$ _modenum_prec = 20$ %cases;
_modenum = NUMDBLINT$ %cases;
