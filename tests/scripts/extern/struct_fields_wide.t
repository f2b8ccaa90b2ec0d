// Structure fields of the whole unsigned 64-bit range are read into values in
// every numeric mode (a float outside NUMRATMP, as the literal is), and a
// field named like a word of the language is reached after "@".
L = "libzelkexterntest"$
extern_lib(L)$
extern_type("struct ext { char c; unsigned char uc; short s; unsigned short us; int k; unsigned int u; long l; unsigned long ul; size_t z; float f; double d; };")$
extern_function(L, "ext ext_hi(void);")$
hi = ext_hi()$
_modenum = NUMDBL$ c = hi@ul$ d = hi@z$ c; d; c - 18446744073709551615;
_modenum = NUMFPMP$ c = hi@ul$ d = hi@z$ c; d;
_modenum = NUMRATMP$ c = hi@ul$ d = hi@z$ c; d; c - 18446744073709551615; d - c;
_modenum = NUMDBL$
// the value read back into a field keeps every bit in NUMRATMP
_modenum = NUMRATMP$ lo = ext_hi()$ lo@ul = hi@ul - 1$ lo@ul;
_modenum = NUMDBL$
extern_type("struct qw { double i; char sin; };")$
extern_function(L, "qw q_make(double d, int c);")$
w = q_make(1.5, 7)$ w@i; w@sin; w@sin = 2$ w@i + w@sin;
