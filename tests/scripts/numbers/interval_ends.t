// Double intervals at the ends of a function's domain: the end where the
// function is infinite is an infinite bound; an operand outside the domain is
// an error, never an interval of NaN.
_modenum = NUMDBLINT$
tiny = abs(0.1 - 0.1);
a = log(0);
a = log10(0);
a = log(tiny);
a = atanh(1);
a = atanh(-1);
a = atanh(1 - tiny);
a = atanh(tiny - 1);
try { a = log(-1); } catch { "log(-1)"; };
try { a = log(-tiny); } catch { "log(-tiny)"; };
try { a = atanh(2); } catch { "atanh(2)"; };
try { a = sqrt(-1); } catch { "sqrt(-1)"; };
try { a = acos(2); } catch { "acos(2)"; };
try { a = acosh(0); } catch { "acosh(0)"; };
try { a = (-4)^(1/2); } catch { "(-4)^(1/2)"; };
// A decimal that a double holds is read as the point interval (each bound is
// still written outward, its last digit raised above the value); one that a
// double cannot hold gets the two doubles around it.
_affc = 9$
a = 2;
a = 0.5;
a = 1e300;
a = 0.1;
a = 2^60;
