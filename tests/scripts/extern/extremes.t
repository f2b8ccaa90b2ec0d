// The least and greatest values of every outside integer and floating type,
// both ways: read from C results and structure fields, and given to C as
// arguments and fields, C saying whether it received them. In the exact
// mode, so that every integer is exact.
_modenum = NUMRATMP$
L = "libzelkexterntest"$
extern_lib(L)$
extern_function(L, "char char_lo(void);")$ extern_function(L, "char char_hi(void);")$
extern_function(L, "int char_islo(char v);")$ extern_function(L, "int char_ishi(char v);")$
extern_function(L, "unsigned char uchar_lo(void);")$ extern_function(L, "unsigned char uchar_hi(void);")$
extern_function(L, "int uchar_islo(unsigned char v);")$ extern_function(L, "int uchar_ishi(unsigned char v);")$
extern_function(L, "short short_lo(void);")$ extern_function(L, "short short_hi(void);")$
extern_function(L, "int short_islo(short v);")$ extern_function(L, "int short_ishi(short v);")$
extern_function(L, "unsigned short ushort_lo(void);")$ extern_function(L, "unsigned short ushort_hi(void);")$
extern_function(L, "int ushort_islo(unsigned short v);")$ extern_function(L, "int ushort_ishi(unsigned short v);")$
extern_function(L, "int int_lo(void);")$ extern_function(L, "int int_hi(void);")$
extern_function(L, "int int_islo(int v);")$ extern_function(L, "int int_ishi(int v);")$
extern_function(L, "unsigned int uint_lo(void);")$ extern_function(L, "unsigned int uint_hi(void);")$
extern_function(L, "int uint_islo(unsigned int v);")$ extern_function(L, "int uint_ishi(unsigned int v);")$
extern_function(L, "long long_lo(void);")$ extern_function(L, "long long_hi(void);")$
extern_function(L, "int long_islo(long v);")$ extern_function(L, "int long_ishi(long v);")$
extern_function(L, "unsigned long ulong_lo(void);")$ extern_function(L, "unsigned long ulong_hi(void);")$
extern_function(L, "int ulong_islo(unsigned long v);")$ extern_function(L, "int ulong_ishi(unsigned long v);")$
extern_function(L, "size_t size_lo(void);")$ extern_function(L, "size_t size_hi(void);")$
extern_function(L, "int size_islo(size_t v);")$ extern_function(L, "int size_ishi(size_t v);")$
extern_function(L, "float float_lo(void);")$ extern_function(L, "float float_hi(void);")$
extern_function(L, "int float_islo(float v);")$ extern_function(L, "int float_ishi(float v);")$
extern_function(L, "double double_lo(void);")$ extern_function(L, "double double_hi(void);")$
extern_function(L, "int double_islo(double v);")$ extern_function(L, "int double_ishi(double v);")$
// results, then arguments: the literal, and the value read back
char_lo(); char_hi();
char_islo(-128) + char_ishi(127) + char_islo(char_lo()) + char_ishi(char_hi());
uchar_lo(); uchar_hi();
uchar_islo(0) + uchar_ishi(255) + uchar_islo(uchar_lo()) + uchar_ishi(uchar_hi());
short_lo(); short_hi();
short_islo(-32768) + short_ishi(32767) + short_islo(short_lo()) + short_ishi(short_hi());
ushort_lo(); ushort_hi();
ushort_islo(0) + ushort_ishi(65535) + ushort_islo(ushort_lo()) + ushort_ishi(ushort_hi());
int_lo(); int_hi();
int_islo(-2147483648) + int_ishi(2147483647) + int_islo(int_lo()) + int_ishi(int_hi());
uint_lo(); uint_hi();
uint_islo(0) + uint_ishi(4294967295) + uint_islo(uint_lo()) + uint_ishi(uint_hi());
long_lo(); long_hi();
long_islo(-9223372036854775808) + long_ishi(9223372036854775807) + long_islo(long_lo()) + long_ishi(long_hi());
ulong_lo(); ulong_hi();
ulong_islo(0) + ulong_ishi(18446744073709551615) + ulong_islo(ulong_lo()) + ulong_ishi(ulong_hi());
size_lo(); size_hi();
size_islo(0) + size_ishi(18446744073709551615) + size_islo(size_lo()) + size_ishi(size_hi());
float_lo(); float_hi();
float_islo(-3.4028234663852886e38) + float_ishi(3.4028234663852886e38) + float_islo(float_lo()) + float_ishi(float_hi());
double_lo(); double_hi();
double_islo(-1.7976931348623157e308) + double_ishi(1.7976931348623157e308) + double_islo(double_lo()) + double_ishi(double_hi());
// the fields of a structure
extern_type("struct ext { char c; unsigned char uc; short s; unsigned short us; int k; unsigned int u; long l; unsigned long ul; size_t z; float f; double d; };")$
extern_function(L, "ext ext_lo(void);")$ extern_function(L, "ext ext_hi(void);")$
extern_function(L, "int ext_notlo(ext v);")$ extern_function(L, "int ext_nothi(ext v);")$
lo = ext_lo()$ hi = ext_hi()$
lo@c; hi@c;
lo@uc; hi@uc;
lo@s; hi@s;
lo@us; hi@us;
lo@k; hi@k;
lo@u; hi@u;
lo@l; hi@l;
lo@ul; hi@ul;
lo@z; hi@z;
lo@f; hi@f;
lo@d; hi@d;
ext_notlo(lo); ext_nothi(hi);
// each field written with the other end of its range
lo@c = 127$ hi@c = -128$
lo@uc = 255$ hi@uc = 0$
lo@s = 32767$ hi@s = -32768$
lo@us = 65535$ hi@us = 0$
lo@k = 2147483647$ hi@k = -2147483648$
lo@u = 4294967295$ hi@u = 0$
lo@l = 9223372036854775807$ hi@l = -9223372036854775808$
lo@ul = 18446744073709551615$ hi@ul = 0$
lo@z = 18446744073709551615$ hi@z = 0$
lo@f = 3.4028234663852886e38$ hi@f = -3.4028234663852886e38$
lo@d = 1.7976931348623157e308$ hi@d = -1.7976931348623157e308$
ext_nothi(lo); ext_notlo(hi);
lo@uc; hi@ul; lo@ul;
