// The C type names of every integer width are declared (signed ones with
// their sign word, the fixed-width ones of stdint.h); _Bool, which holds no
// other value than 0 and 1, is refused by its name. A value written into an
// integer field is refused, naming the field and its range, when the field
// cannot hold it: a double mode's 2^64 - 1 is 2^64, past an unsigned long,
// and nothing wraps round.
L = "libzelkexterntest"$
extern_lib(L)$
extern_type("struct sc { signed char a; };");
extern_type("struct si { signed int a; signed b; };");
extern_type("struct sl { signed long a; long signed b; };");
extern_type("struct fw { int8_t a; uint8_t b; int16_t c; uint16_t d; int32_t e; uint32_t f; int64_t g; uint64_t h; };");
extern_type("struct bo { _Bool a; };");
extern_type("struct ext { char c; unsigned char uc; short s; unsigned short us; int k; unsigned int u; long l; unsigned long ul; size_t z; float f; double d; };")$
extern_function(L, "ext ext_hi(void);")$
v = ext_hi()$
_modenum = NUMDBL$
v@ul = 2^64 - 1;
v@ul = -1;
v@z = 2^64;
v@l = 2^63;
v@k = 2^31;
v@k = -2^31 - 1;
v@u = -1;
v@u = 2^32;
v@s = 32768;
v@us = 65536;
v@c = 128;
v@uc = -1;
v@uc = 256;
// within the ranges, the values are written
v@ul = 2^63$ v@ul;
v@l = -2^63$ v@l;
v@k = -2^31$ v@k;
v@u = 2^32 - 1$ v@u;
v@us = 65535$ v@us;
v@uc = 255$ v@uc;
_modenum = NUMRATMP$
v@ul = 2^64;
v@l = 2^63;
v@l = -2^63 - 1;
v@ul = 2^64 - 1$ v@ul;
v@l = 2^63 - 1$ v@l;
"the session goes on";
