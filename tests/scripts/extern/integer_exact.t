// A number that an integer field or parameter of an outside library cannot
// hold exactly is refused, naming it and its range: a fraction, a double that
// is no integer, an integer past the range. Nothing is truncated or wrapped.
L = "libzelkexterntest"$
extern_lib(L)$
extern_type("struct ext { char c; unsigned char uc; short s; unsigned short us; int k; unsigned int u; long l; unsigned long ul; size_t z; float f; double d; };")$
extern_function(L, "ext ext_hi(void);")$
extern_function(L, "int i8_echo(int8_t v);")$
extern_function(L, "long u32_echo(uint32_t v);")$
extern_function(L, "int neg(int x);")$
v = ext_hi()$
_modenum = NUMRATMP$
v@k = 7/2;
v@k = -7/2;
v@ul = 10/3;
neg(7/2);
// a fraction that is an integer is one
v@k = 6/2$ v@k;
_modenum = NUMDBL$
v@k = 1/3;
v@k = 2.5;
v@k = 2.0$ v@k;
i8_echo(200);
i8_echo(2.5);
u32_echo(-1);
i8_echo(-128);
"the session goes on";
