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
