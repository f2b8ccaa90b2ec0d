/*
 * Implements a number kind whose value is a double in a heap cell owned by the coefficient: the
 * life of the cells, arithmetic that reuses operand cells, text and binary output, and the table
 * record. The shared constants are heap cells too, so quad_init has to run before anything reads
 * them or stores their pointers. A zero result is turned into the zero coefficient and holds no
 * cell. Floating formats are built by one helper that the real16 routines wrap, while integer
 * formats go to the writer of doubles.
 */
#include "numbers/machine/quadcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
// the typed functions and writers of the quad cell, seen by the generic cells below
#include "numbers/machine/quad_funcs.h"
#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_output.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_pairs.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Null until quad_init has run; coef2quadstack and quadcoef_pi2coef dereference them without a
// test.
double* gc_quadzero = nullptr;
double* gc_quad1 = nullptr;
double* gc_quadpi = nullptr;
zquad gc_zquadzero{0.0, 0.0};
double REAL16_INFINITY = 0.0;
double REAL16_NAN = 0.0;

double* quad_cree(double x) {
  double* p = static_cast<double*>(zlk_malloc(sizeof(double), "fballoc_alloc"));
  *p = x;
  return p;
}
double* quad_copy(const double* p) { return quad_cree(*p); }
void quad_delete(double* p) { free(p); }
void quad_deletecoef(coef* c) { quad_delete(coef_ptr<double*>(*c)); }

// Takes over p: the cell either moves into the coefficient or is freed here, so the caller must
// not free it afterwards. A NaN differs from 0.0 and keeps its cell; -0.0 equals 0.0, so its cell
// is freed and the sign is lost.
coef quad2coef(double* p) {
  if (*p != 0.0 || *p != *p) {
    coef c = coef_zero();
    coef_ptr<double*>(c) = p;
    c.flag = BH_QUAD;
    return c;
  }
  quad_delete(p);
  return coef_zero();
}
coef quadstack2coef(double x) {
  // Tested before the allocation, so a zero costs no cell.
  if (x == 0.0) return coef_zero();
  return quad2coef(quad_cree(x));
}

// Reads the value only; the cell stays with c.
double coef2quadstack(coef c) {
  switch (c.flag) {
    case BH_ZERO: return *gc_quadzero;
    case BH_DBL: return coef2type<double>(c);
    case BH_QUAD: return *coef_ptr<double*>(c);
    default: return coef2dbl(c);
  }
}

namespace {

// The keep-flag pattern of the cell arithmetic.
template <class OP>
double* cellop(double* a, int ka, double* b, int kb, OP op) {
  // A non-zero ka or kb means that the caller keeps that operand. The value is computed before any
  // cell is written or freed. With both kept the result gets a new cell; with one kept it
  // overwrites the other's cell; with neither kept it goes into a and b is freed, so a and b must
  // then be distinct cells.
  const double v = op(*a, *b);
  if (ka && kb) return quad_cree(v);
  if (ka) {
    *b = v;
    return b;
  }
  *a = v;
  if (!kb) quad_delete(b);
  return a;
}

// Widens a two-digit exponent to three digits, as the quad routines print them.
void threedigits(char* text, size_t cap) {
  // Finds the last exponent mark followed by a sign and pads its digits with leading zeros: in
  // 1.5E+07 there are two digits, so one zero is inserted and the text becomes 1.5E+007. Text
  // without an exponent, such as inf or a fixed notation, stays as it is.
  char* e = nullptr;
  for (char* p = text; *p; ++p)
    if ((*p == 'E' || *p == 'e') && (p[1] == '+' || p[1] == '-')) e = p;
  if (!e) return;
  char* digits = e + 2;
  size_t nd = strspn(digits, "0123456789");
  if (nd >= 3) return;
  size_t len = strlen(text), add = 3 - nd;
  // Without room for the added digits and the terminator the text is left unwidened.
  if (len + add + 1 > cap) return;
  memmove(digits + add, digits, strlen(digits) + 1);
  memset(digits, '0', add);
}

// The text of x with flags, precision and letter, then widened to the width. Null
// when it cannot be built.
char* buildtext(int flags, char letter, int width, int precision, double x, int& len) {
  char fmt[32];
  // Bit 1 of flags asks for the plus sign and goes into the format; flags 1, precision 3 and
  // letter E give %+.3E. Bit 2, left alignment, is kept out of the format together with the width,
  // because padding must be counted after the exponent has grown. A negative precision leaves the
  // default of six digits.
  int n = snprintf(fmt, sizeof fmt, "%%%s", (flags & 1) ? "+" : "");
  if (precision >= 0) n += snprintf(fmt + n, sizeof fmt - n, ".%d", precision);
  snprintf(fmt + n, sizeof fmt - n, "%s", letter == 'E' ? "E" : letter == 'F' ? "F" : "g");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // First pass only measures the text, the second writes it.
  int need = snprintf(nullptr, 0, fmt, x);
  if (need < 0) return nullptr;
  // One extra character is enough, since the exponent is printed with at least two digits. For
  // 1.5e7 with E the text has 12 characters, body is 13 and total 14, which holds the 13 widened
  // characters and the terminator. The sums are made in long long so that a width near INT_MAX
  // cannot overflow them.
  const long long body = (long long)need + 1;  // room for a widened exponent
  const long long total = (width > body ? width : body) + 1;
  if (total > INT_MAX) return nullptr;
  char* text = static_cast<char*>(malloc((size_t)total));
  if (!text) return nullptr;
  snprintf(text, (size_t)total, fmt, x);
#pragma GCC diagnostic pop
  threedigits(text, (size_t)total);
  int l = (int)strlen(text);
  if (width > l) {
    if (flags & 2) {
      memset(text + l, ' ', width - l);
    } else {
      // The two ranges may overlap, hence memmove; the terminator is not moved but written again
      // below.
      memmove(text + (width - l), text, l);
      memset(text, ' ', width - l);
    }
    text[width] = 0;
    l = width;
  }
  len = l;
  return text;
}

}  // namespace

double* quad_add(double* a, int ka, double* b, int kb) {
  return cellop(a, ka, b, kb, [](double x, double y) { return x + y; });
}
double* quad_mul(double* a, int ka, double* b, int kb) {
  return cellop(a, ka, b, kb, [](double x, double y) { return x * y; });
}

void real16init() {
  // The volatile operand makes the divisions take place at run time, giving the IEEE infinity and
  // NaN.
  volatile double zero = 0.0;
  REAL16_INFINITY = 1.0 / zero;
  REAL16_NAN = zero / zero;
}

void quad_init() {
  real16init();
  // A second call keeps the existing cells, to which the block tables may already point.
  if (!gc_quadzero) {
    gc_quadzero = quad_cree(0.0);
    gc_quad1 = quad_cree(1.0);
    gc_quadpi = quad_cree(std::atan2(0.0, -1.0));
  }
  gc_zquadzero = zquad{0.0, 0.0};
}

// The caller must size buf for the whole text and its terminator, as no limit is passed: 1e300
// with letter F takes 301 digits, a point and 6 decimals, 308 characters.
int real16_sprintf(char* buf, char letter, double x) {
  if (letter != 'E' && letter != 'F' && letter != 'G') return 0;
  int len;
  char* t = buildtext(0, letter, -1, -1, x, len);
  if (!t) return 0;
  memcpy(buf, t, (size_t)len + 1);
  free(t);
  return len;
}

int real16_fprintf(FILE* f, char letter, double x) {
  if (letter != 'E' && letter != 'F' && letter != 'G') return 0;
  int len;
  char* t = buildtext(0, letter, -1, -1, x, len);
  if (!t) return 0;
  int n = fprintf(f, "%s", t);
  free(t);
  return n;
}

int real16_sprintfmt(char* buf, size_t size, int flags, char letter, int width, int precision, double x) {
  int len;
  char* t = buildtext(flags, letter, width, precision, x, len);
  if (!t) return 0;
  // A size of 0 leaves buf untouched but still returns the full length, so a caller can measure
  // first.
  if (size > 0) snprintf(buf, size, "%s", t);
  free(t);
  return len;
}

int real16_fprintfmt(FILE* f, int flags, char letter, int width, int precision, double x) {
  int len;
  char* t = buildtext(flags, letter, width, precision, x, len);
  if (!t) {
    zlk_runerror(375, (long long)(width > precision ? width : precision));
    return 0;
  }
  int n = fprintf(f, "%s", t);
  free(t);
  return n;
}

// The power is taken of the magnitude and the sign restored for an odd n. The remainder n % 2 is
// -1 for a negative odd n, which also counts as true: (-2)^-3 gives -0.125.
double real16powinew(double x, int n) {
  if (x >= 0) return std::pow(x, n);
  double r = std::pow(-x, n);
  return (n % 2) ? -r : r;
}

int quad_fprintfmt(FILE* f, const char* format, double x) {
  int flags, width, precision;
  char letter;
  const char* rest;
  msgfmt_extractfmt(format, flags, width, precision, letter, rest);
  if (letter == 'E' || letter == 'F' || letter == 'G') {
    // A bare letter takes the short route, which returns 0 silently on failure; with modifiers a
    // failure raises error 375.
    int n = (flags || width >= 0 || precision >= 0) ? real16_fprintfmt(f, flags, letter, width, precision, x)
                                                   : real16_fprintf(f, letter, x);
    if (n > 0 || !zlk_errorflag()) fputs(rest, f);
    return n;
  }
  if (letter == 'd' || letter == 'i') {
    // The whole format is handed over here, so rest is not written separately as in the branch
    // above.
    char* t = dblcoef_export_strfmt(format, x);
    if (!t) return 0;
    int n = fprintf(f, "%s", t);
    free(t);
    return n;
  }
  zlk_runerror(529, letter ? letter : '?');
  return 0;
}

int quadcoef_export_msgfmt(const coef* c, FILE* f, const char* format) {
  quad_fprintfmt(f, format, *coef_ptr<double*>(*c));
  return 1;
}

// Each call makes a fresh cell, so the caller can free its result without touching gc_quadpi.
coef quadcoef_pi2coef() { return quadstack2coef(*gc_quadpi); }

bool quad_isentierlongcoef(const coef* c) {
  // The flag is tested first because the double's entry reads the data without checking the kind,
  // and a zero coefficient is not of the double kind.
  coef d = doublcoef(*coef_ptr<double*>(*c));
  return d.flag == BH_ZERO || dbl_isentierlongcoef(&d);
}
long long quad_coef2ll(const coef* c) {
  coef d = doublcoef(*coef_ptr<double*>(*c));
  return d.flag == BH_ZERO ? 0 : dbl_coef2ll(&d);
}

// The heap cell is counted on top of what the same double would count in place.
void quad_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  statcoef(*coef_ptr<double*>(*c), n1, n2, n3, bytes);
  *bytes += sizeof(double);
}

// Written exactly as the double: the line reads back as a double.
int quad_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<double*>(*c), f, nexp, ncol, exps);
}

namespace {

// Binary series files: the value follows the cell.
int quad_savecoef(const coef* c, FILE* f) { return fwrite(coef_ptr<double*>(*c), sizeof(double), 1, f) == 1; }
int quad_loadcoef(coef* c, FILE* f) {
  double x;
  // Set before the read, so that a short file leaves a valid zero coefficient behind.
  coef_setzero(*c);
  if (fread(&x, sizeof x, 1, f) != 1) return 0;
  *c = quadstack2coef(x);
  return 1;
}

double quad_coef2dbl(const coef* c) { return *coef_ptr<double*>(*c); }
// A quad factor prints exactly as a double.
int quad_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                       bool& numberwritten) {
  // A temporary double coefficient borrows the value by copying its bytes; it owns no cell, so
  // nothing has to be freed.
  coef d = coef_zero();
  memcpy(d.data, coef_ptr<double*>(*c), sizeof(double));
  d.flag = BH_DBL;
  return g_zlk_coef_vtable[BH_DBL].aff_fact_coef(cctx, f, &d, printone, first, inproduct, layout, numberwritten);
}

}  // namespace

void coefquad_vtable_init() {
  // Must come first: the block tables below store the pointers held by gc_quadzero and gc_quad1,
  // which are null before it.
  quad_init();
  const int k = BH_QUAD;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.name = "QUAD";
  r.clean_eps = r.clean_rateps = clean_eps_quad;
  r.egal = egal_quad;
  r.egal_other = egal_other_heldzero;
  r.heldzero = heldzero_quad;
  r.egal_1 = egal1_quad;
  r.realvalue = realvalue_quad;
  r.Hcoef_stat = stat_hcoef;

  r.add[k] = add_coefnum<double*>;
  r.mulnotr[k] = mul_coefnum<double*>;
  r.multr[k] = multr_coefnum<double*>;
  r.division[k] = div_coefnum<double*>;

  r.export_msgfmt = quadcoef_export_msgfmt;
  r.pi2coef = quadcoef_pi2coef;
  r.isentierlong = quad_isentierlongcoef;
  r.coef2ll = quad_coef2ll;
  r.foreach_cmtabanstat = quad_statcoef;
  r.saveF = quad_saveF;
  r.save = quad_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = quad_loadcoef;
  r.deletecoef = quad_deletecoef;
  r.coef2dbl = quad_coef2dbl;
  r.aff_fact_coef = quad_aff_fact_coef;

  coef_vtable_init_fmacc<double*, double*, double*>(k, k, k);

  // The size is that of the value, not of the pointer kept in the coefficient.
  g_BHSize[k] = sizeof(double);
  g_BHZero[k] = gc_quadzero;
  gc_BHUn[k] = gc_quad1;
  gc_BHReel[k] = BH_QUAD;
  gc_BHCplx[k] = BH_ZQUAD;

  // functions, copies, writers, reader and comparisons last
  coef_vtable_init_stdfunc<double*>(k);
  coef_vtable_init_stdfunc_reel_to_reel<double*>(k);
}
