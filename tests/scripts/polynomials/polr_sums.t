/* Sums of series whose leaves are numeric polynomials, dense (POLPV) and
   sparse (POLYV), beside the same sums over series polynomials (POLY, POLP):
   each macro runs in every mode and gives the same series. */
macro sums { a = 1 + x$ b = 2 - x + y$ c = a + b + 1/2$ d = c + a + y + x$ c; d; };
/* Exact leaves: a rational constant makes the leaf rational, an integral one
   brings it back to the integers, I makes it complex. */
macro exact { p = 1 + x$ q = p + 1/2; q + 1/2; p + I; _affdist = 0$ q; p + I; _affdist = 2$ };
/* MPFR leaves at the context's precision. */
macro mp { p = 1/3 + x; p + 2/3 + y; };
/* Interval leaves in the distributed style and in the factorized one. */
macro interval { p = 1 + x; _affdist = 0$ p; _affdist = 2$ };
_mode = POLY; %sums;
_mode = POLP; %sums;
_mode = POLPV; %sums;
_mode = POLYV; %sums;
_modenum = NUMRATMP;
_mode = POLY; %exact;
_mode = POLPV; %exact;
_mode = POLYV; %exact;
_modenum = NUMFPMP;
_mode = POLY; %mp;
_mode = POLPV; %mp;
_mode = POLYV; %mp;
_modenum = NUMDBLINT;
_mode = POLY; %interval;
_mode = POLPV; %interval;
_mode = POLYV; %interval;
