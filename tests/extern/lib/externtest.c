/* The outside library of the declaration tests: functions found under the
   forms of their names, as C and Fortran compilers export them. */
double twice(double x) { return 2 * x; }
/* found for the names foo and FOO (upper case and "_") */
int FOO_(int n) { return n + 1; }
/* found for the name BAR (lower case and "_") */
int bar_(int n) { return n - 1; }
/* what the prototype tests declare, whatever its parameters */
void probe(void) {}

/* ---- what the call tests call ---- */
#include <stdarg.h>
#include <stddef.h>
#include <string.h>

double ident(double x) { return x; }
int neg(int x) { return -x; }
unsigned int umax(void) { return 4294967295u; }
unsigned short usmax(void) { return 65535; }
short sneg(void) { return -2; }
signed char cneg(void) { return -3; }
float fhalf(void) { return 0.5f; }
long double ldthird(void) { return 1.0L / 3; }
size_t szbig(void) { return (size_t)1 << 40; }
long lneg(long v) { return -v; }
/* each integer parameter as it arrives */
#include <stdint.h>
int i8_echo(int8_t v) { return v; }
int u8_echo(uint8_t v) { return v; }
int i16_echo(int16_t v) { return v; }
int i32_echo(int32_t v) { return v; }
long i64_echo(int64_t v) { return v; }
long u32_echo(uint32_t v) { return (long)v; }
double u64_echo(uint64_t v) { return (double)v; }
void incl(long* v) { *v += 1; }
/* named like a word of the script language */
int reverse(int v) { return -v; }
char* noname(void) { return "text"; }

double sum3(double x[3]) { return x[0] + x[1] + x[2]; }
double sumn(double x[], int n) {
  double s = 0;
  for (int k = 0; k < n; ++k) s += x[k];
  return s;
}
int isum(int v[4]) { return v[0] + v[1] + v[2] + v[3]; }
/* doubles every element in place */
void twicen(double x[], int n) {
  for (int k = 0; k < n; ++k) x[k] *= 2;
}
void outd(double* x) { *x = 42.5; }
void incd(double* x) { *x += 1; }
void outi(int* x) { *x = -7; }

/* a text: its length, and upper case in place */
int slen(char s[]) { return (int)strlen(s); }
void upcase(char s[]) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = (char)(*s - 'a' + 'A');
}
/* a text into a fixed buffer of 8 bytes */
int fixlen(char s[8]) { return (int)strlen(s); }

/* binary128 values: each must be a double exactly, and they come back as
   they came */
static int s_f128 = 0;
void f128_check(__float128 v[3]) {
  int ok = 1;
  for (int k = 0; k < 3; ++k) ok = ok && v[k] == (__float128)(double)v[k];
  /* the values must not be the doubles' bits in the low half */
  ok = ok && v[0] == (__float128)1.5 && v[1] == (__float128)-0.1 && v[2] == (__float128)1e300;
  s_f128 = ok;
}
int f128_ok(void) { return s_f128; }
void f128_third(__float128 v[1]) { v[0] = (__float128)1 / 3; }

/* complex arrays: conjugated in place */
void conj2(double _Complex z[2]) {
  for (int k = 0; k < 2; ++k) z[k] = __builtin_complex(__real__ z[k], -__imag__ z[k]);
}

/* a void pointer read as n doubles: nothing tells how many it holds */
double vp_sum(void* p, int n) {
  double s = 0;
  for (int k = 0; k < n; ++k) s += ((const double*)p)[k];
  return s;
}

/* a variadic kernel function: counts its object arguments up to the null */
static int s_count = -1;
void vcount(void* context, void* a, ...) {
  va_list ap;
  int n = 0;
  va_start(ap, a);
  for (void* p = a; p; p = va_arg(ap, void*)) ++n;
  va_end(ap);
  s_count = context ? n : -1;
}
int vlast(void) { return s_count; }

/* structures by value, by pointer and in arrays, with their C layout */
struct q {
  double d;
  char c;
};
struct sh {
  short s;
  unsigned short u;
  int i;
  long l;
};
struct nest {
  char c;
  struct q inner;
  int tail;
};
size_t q_size(void) { return sizeof(struct q); }
size_t q_offset_c(void) { return offsetof(struct q, c); }
size_t nest_size(void) { return sizeof(struct nest); }
size_t nest_offset_inner(void) { return offsetof(struct nest, inner); }
size_t nest_offset_tail(void) { return offsetof(struct nest, tail); }
struct q q_make(double d, int c) {
  struct q v;
  memset(&v, 0xee, sizeof v); /* the padding is not zero: only fields count */
  v.d = d;
  v.c = (char)c;
  return v;
}
/* 1 when the value holds what q_make(1.5, 7) made */
int q_check(struct q v) { return v.d == 1.5 && v.c == 7; }
double q_sum(struct q* p) { return p->d + p->c; }
static struct q s_q = {2.25, 'z'};
struct q* q_static(void) { return &s_q; }
double q_static_d(void) { return s_q.d; }
/* an array of two: element k holds (k + 0.5, k + 1), stepping by sizeof */
void q_fill(struct q a[2]) {
  for (int k = 0; k < 2; ++k) {
    a[k].d = k + 0.5;
    a[k].c = (char)(k + 1);
  }
}
/* the bytes of an array of two, read by the C layout */
double q_total(struct q a[2]) { return a[0].d + a[0].c + 10 * (a[1].d + a[1].c); }
struct sh sh_make(void) {
  struct sh v = {-1, 65535, -100000, -5000000000L};
  return v;
}
struct nest nest_make(void) {
  struct nest v = {'a', {3.5, 'b'}, 77};
  return v;
}
int nest_check(struct nest v) { return v.c == 'a' && v.inner.d == 3.5 && v.inner.c == 'b' && v.tail == 77; }

/* opaque handles */
struct handle {
  int value;
};
static struct handle s_handles[4];
void* h_open(int v) {
  s_handles[v & 3].value = v;
  return &s_handles[v & 3];
}
int h_get(void* h) { return ((struct handle*)h)->value; }
int h_other(void* h) { return h != 0; }

/* ---- the extreme values of every outside integer and floating type ----
   For each type: its least and greatest values as results, a test of each
   as an argument (1 when the value is it), and a structure holding a field
   of each type, filled with the least or greatest values or tested for them. */
#include <float.h>
#include <limits.h>
#include <stdint.h>
#define EXTREMES(T, LO, HI, lo_name, hi_name, islo_name, ishi_name) \
  T lo_name(void) { return LO; }                                    \
  T hi_name(void) { return HI; }                                    \
  int islo_name(T v) { return v == LO; }                            \
  int ishi_name(T v) { return v == HI; }
EXTREMES(char, SCHAR_MIN, SCHAR_MAX, char_lo, char_hi, char_islo, char_ishi)
EXTREMES(unsigned char, 0, UCHAR_MAX, uchar_lo, uchar_hi, uchar_islo, uchar_ishi)
EXTREMES(short, SHRT_MIN, SHRT_MAX, short_lo, short_hi, short_islo, short_ishi)
EXTREMES(unsigned short, 0, USHRT_MAX, ushort_lo, ushort_hi, ushort_islo, ushort_ishi)
EXTREMES(int, INT_MIN, INT_MAX, int_lo, int_hi, int_islo, int_ishi)
EXTREMES(unsigned int, 0, UINT_MAX, uint_lo, uint_hi, uint_islo, uint_ishi)
EXTREMES(long, LONG_MIN, LONG_MAX, long_lo, long_hi, long_islo, long_ishi)
EXTREMES(unsigned long, 0, ULONG_MAX, ulong_lo, ulong_hi, ulong_islo, ulong_ishi)
EXTREMES(size_t, 0, SIZE_MAX, size_lo, size_hi, size_islo, size_ishi)
EXTREMES(float, -FLT_MAX, FLT_MAX, float_lo, float_hi, float_islo, float_ishi)
EXTREMES(double, -DBL_MAX, DBL_MAX, double_lo, double_hi, double_islo, double_ishi)

struct ext {
  char c;
  unsigned char uc;
  short s;
  unsigned short us;
  int k;
  unsigned int u;
  long l;
  unsigned long ul;
  size_t z;
  float f;
  double d;
};
struct ext ext_lo(void) {
  struct ext v = {SCHAR_MIN, 0, SHRT_MIN, 0, INT_MIN, 0, LONG_MIN, 0, 0, -FLT_MAX, -DBL_MAX};
  return v;
}
struct ext ext_hi(void) {
  struct ext v = {SCHAR_MAX, UCHAR_MAX, SHRT_MAX, USHRT_MAX, INT_MAX, UINT_MAX, LONG_MAX, ULONG_MAX, SIZE_MAX,
                  FLT_MAX, DBL_MAX};
  return v;
}
/* the fields that do not hold their least (or greatest) value, one bit each
   in the order of the structure: 0 when all do */
int ext_notlo(struct ext v) {
  const struct ext w = ext_lo();
  return (v.c != w.c) | (v.uc != w.uc) << 1 | (v.s != w.s) << 2 | (v.us != w.us) << 3 | (v.k != w.k) << 4 |
         (v.u != w.u) << 5 | (v.l != w.l) << 6 | (v.ul != w.ul) << 7 | (v.z != w.z) << 8 | (v.f != w.f) << 9 |
         (v.d != w.d) << 10;
}
int ext_nothi(struct ext v) {
  const struct ext w = ext_hi();
  return (v.c != w.c) | (v.uc != w.uc) << 1 | (v.s != w.s) << 2 | (v.us != w.us) << 3 | (v.k != w.k) << 4 |
         (v.u != w.u) << 5 | (v.l != w.l) << 6 | (v.ul != w.ul) << 7 | (v.z != w.z) << 8 | (v.f != w.f) << 9 |
         (v.d != w.d) << 10;
}
