/*
 * Computes with complex numbers held as two doubles in a heap cell, reads and writes them as text
 * and binary, and registers them in the coefficient table. The mathematics works on zquad values;
 * thin cell functions decide from the keep flags whether a result goes into a spent operand's cell
 * or a new one. Values become coefficients through zquad2coef, which turns a zero imaginary part
 * into a real quad and frees the cell. The generic templates must see the typed functions first,
 * so the include order matters. coefzquad_vtable_init installs the generic entries before the
 * specific ones.
 */
#include "numbers/complex/zquadcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
// the typed functions and writers of the quad cells, seen by the generic cells below
#include "numbers/complex/zquad_funcs.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <concepts>
#include "coef/coefnum_valueops.h"

// the typed arithmetic of the complex quad and its cell forms, seen by the generic cells below
#include "numbers/complex/typed_cells.h"
inline bool imagiszero(zquad* const& z) { return z->im == 0.0; }
template <>
constexpr bool typeiscplx<zquad*>() { return true; }

#include "coef/coefnum_convert.h"
template <>
inline void removeimagcoef<zquad*>(coef& c) {
  c = move2coef(coef_ptr<zquad*>(c));
}
#include "coef/coefnum_pairs.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/savefcoef_exp.h"
#include "numbers/intlib/bias.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/complex/zdblcoef.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
inline zquad divq(zquad a, zquad b) {
  zquad q;
  div(q, a, b);
  return q;
}
inline zquad mulq(zquad a, zquad b) {
  zquad p;
  mul(p, a, b);
  return p;
}
}  // namespace

// Cells made here are released with free by zquad_delete, so both must change together. Nothing is
// normalised: a cell may hold a zero imaginary part until zquad2coef examines it.
zquad* zquad_cree_stack(double re, double im) {
  zquad* p = static_cast<zquad*>(zlk_malloc(sizeof(zquad), "fballoc_alloc"));
  p->re = re;
  p->im = im;
  return p;
}
zquad* zquad_cree(const double* re, const double* im) { return zquad_cree_stack(*re, *im); }
zquad* zquad_cree_ri(long long a, long long b) { return zquad_cree_stack((double)a, (double)b); }
zquad* zquad_cree_rdn_idn(long long a, long long b, long long c, long long d) {
  return zquad_cree_stack((double)a / (double)b, (double)c / (double)d);
}
zquad* zquad_copy(const zquad* z) { return zquad_cree_stack(z->re, z->im); }
void zquad_delete(zquad* z) { free(z); }

// Takes ownership of z. A non-zero or NaN imaginary part keeps the cell, which then belongs to the
// coefficient. Otherwise the real part is read before the cell is freed, so (3, 0) and (3, -0.0)
// both become the quad 3.
coef zquad2coef(zquad* z) {
  if (z->im != 0.0 || z->im != z->im) {
    coef c = coef_zero();
    coef_ptr<zquad*>(c) = z;
    c.flag = BH_ZQUAD;
    return c;
  }
  coef c = quadstack2coef(z->re);
  zquad_delete(z);
  return c;
}
coef zquadstack2coef(zquad z) { return zquad2coef(zquad_cree_stack(z.re, z.im)); }

zquad coef2zquadstack(coef c) {
  switch (c.flag) {
    case BH_ZERO: return gc_zquadzero;
    case BH_QUAD: return zquad{*coef_ptr<double*>(c), 0.0};
    case BH_ZQUAD: return *coef_ptr<zquad*>(c);
    default: {
      complexe z = coef2zdbl(c);
      return zquad{z.re, z.im};
    }
  }
}

void convert(zquad& out, const zrat& z) { out = zquad{rat2dbl(z.re), rat2dbl(z.im)}; }
void convert(zquad& out, const zratovf& z) {
  complexe c = zratovf2zdbl(z);
  out = zquad{c.re, c.im};
}

namespace {

template <class F>
zquad* cellop(zquad* a, int ka, zquad* b, int kb, F op) {
  // The value is computed before either cell is written, because one of them may receive it. A
  // cell with flag 0 is reused; with both flags 0, a holds the result and b is freed, so the two
  // must then be different cells. With both kept, a new cell is made.
  const zquad v = op(*a, *b);
  if (ka && kb) return zquad_cree_stack(v.re, v.im);
  if (ka) {
    *b = v;
    return b;
  }
  *a = v;
  if (!kb) zquad_delete(b);
  return a;
}
template <class F>
zquad* cellquad(zquad* a, int ka, double* q, int kq, F op) {
  // The quad is read before it is freed. Its cell cannot take the result, having room for one
  // double, so reuse depends on ka alone.
  const zquad v = op(*a, *q);
  if (!kq) quad_delete(q);
  if (ka) return zquad_cree_stack(v.re, v.im);
  *a = v;
  return a;
}
// v arrives by value, so a caller can compute it from *a in the argument list and still have it
// stored over *a.
zquad* result(zquad* a, int ka, zquad v) {
  if (ka) return zquad_cree_stack(v.re, v.im);
  *a = v;
  return a;
}
// q / a by the scaled scheme
zquad realdiv(double q, zquad a) {
  zquad r;
  div(r, q, a);
  return r;
}

}  // namespace

zquad* zquad_add(zquad* a, int ka, zquad* b, int kb) {
  return cellop(a, ka, b, kb, [](zquad x, zquad y) { return zquad{x.re + y.re, x.im + y.im}; });
}
zquad* zquad_mul(zquad* a, int ka, zquad* b, int kb) { return cellop(a, ka, b, kb, mulq); }
zquad* zquad_div(zquad* a, int ka, zquad* b, int kb) { return cellop(a, ka, b, kb, divq); }
zquad* zquad_add_quad(zquad* a, int ka, double* q, int kq) {
  return cellquad(a, ka, q, kq, [](zquad x, double y) { return zquad{x.re + y, x.im}; });
}
zquad* zquad_mul_quad(zquad* a, int ka, double* q, int kq) {
  return cellquad(a, ka, q, kq, [](zquad x, double y) { return zquad{x.re * y, x.im * y}; });
}
zquad* zquad_div_quad(zquad* a, int ka, double* q, int kq) {
  return cellquad(a, ka, q, kq, [](zquad x, double y) { return zquad{x.re / y, x.im / y}; });
}
zquad* zquad_mul_ll(zquad* a, int ka, long long n) {
  const double d = (double)n;
  return result(a, ka, zquad{a->re * d, a->im * d});
}
// Both operands are read into v before either is freed, and the result gets a new cell even when a
// is given up.
zquad* quad_div_zquad(double* q, int kq, zquad* a, int ka) {
  zquad v = realdiv(*q, *a);
  if (!kq) quad_delete(q);
  if (!ka) zquad_delete(a);
  return zquad_cree_stack(v.re, v.im);
}
zquad* ll_div_zquad(long long n, zquad* a, int ka) {
  zquad v = realdiv((double)n, *a);
  if (!ka) zquad_delete(a);
  return zquad_cree_stack(v.re, v.im);
}
zquad* zquad_conj(zquad* a, int ka) { return result(a, ka, zquad{a->re, -a->im}); }
// hypot avoids overflow in the squares: (3e200, 4e200) yields 5e200, where the sum of the squares
// would be infinite.
double* zquad_module(zquad* a, int ka) {
  double* p = quad_cree(std::hypot(a->re, a->im));
  if (!ka) zquad_delete(a);
  return p;
}
double* zquad_angle(zquad* a, int ka) {
  double* p = quad_cree(std::atan2(a->im, a->re));
  if (!ka) zquad_delete(a);
  return p;
}
zquad* zquad_sqrt(zquad* a, int ka) { return result(a, ka, csqrtlemul(*a)); }
zquad* zquad_cos(zquad* a, int ka) { return result(a, ka, ccoslemul(*a)); }
zquad* zquad_sin(zquad* a, int ka) { return result(a, ka, csinlemul(*a)); }
zquad* zquad_exp(const zquad* a) {
  zquad v = cexplemul(*a);
  return zquad_cree_stack(v.re, v.im);
}
int zquad_egal(const zquad* a, const zquad* b) { return a->re == b->re && a->im == b->im; }

namespace {
// Binary powering: r collects the repeated squares of base that match the set bits of e. For e = 5
// it takes base, skips base^2 and takes base^4. The exit test precedes the squaring, so no
// unneeded square is formed; e = 0 returns 1.
zquad powq(zquad base, unsigned int e) {
  zquad r{1.0, 0.0};
  for (;;) {
    if (e & 1) r = mulq(r, base);
    if (e < 2) break;
    base = zquad{base.re * base.re - base.im * base.im, 2 * base.re * base.im};
    e /= 2;
  }
  return r;
}
// Raises the modulus to q and multiplies the principal angle by q: (-4, 0) with q = 0.5 has
// modulus 2 and angle pi/2, about (0, 2).
zquad polar(zquad a, double q) {
  const double m = std::pow(std::hypot(a.re, a.im), q), t = std::atan2(a.im, a.re) * q;
  return zquad{m * std::cos(t), m * std::sin(t)};
}
}  // namespace

zquad* zquad_pow_int(zquad* a, int ka, int n) {
  zquad* r = zquad_cree_stack(1.0, 0.0);
  if (n == 0) {
    if (!ka) zquad_delete(a);
    return r;
  }
  // A negative exponent inverts the base once, then uses the magnitude of n. Unsigned subtraction
  // gives that magnitude even for the smallest int, where -n would overflow; n = -3 gives 3. The
  // base is copied before a is freed.
  zquad base = n < 0 ? divq(zquad{1.0, 0.0}, *a) : *a;
  if (!ka) zquad_delete(a);
  *r = powq(base, n < 0 ? 0U - (unsigned int)n : (unsigned int)n);
  return r;
}
zquad* zquad_pow_quad(const zquad* a, const double* q) {
  zquad v = polar(*a, *q);
  return zquad_cree_stack(v.re, v.im);
}
void pow_ui(zquad& out, const zquad& base, unsigned int n) { out = n == 0 ? zquad{1.0, 0.0} : powq(base, n); }
void pow_si(zquad& out, const zquad& base, int n) {
  if (n < 0)
    pow_ui(out, divq(zquad{1.0, 0.0}, base), 0U - (unsigned int)n);
  else
    pow_ui(out, base, (unsigned int)n);
}

zquad cexplemul(zquad z) {
  const double e = std::exp(z.re);
  return zquad{e * std::cos(z.im), e * std::sin(z.im)};
}
zquad ccoslemul(zquad z) { return zquad{std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))}; }
zquad csinlemul(zquad z) { return zquad{std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)}; }
// Both parts share one real denominator, cos 2x + cosh 2y, which equals 2|cos z|^2 and so
// mathematically vanishes only at the poles.
zquad ctanlemul(zquad z) {
  const double d = std::cos(2 * z.re) + std::cosh(2 * z.im);
  return zquad{std::sin(2 * z.re) / d, std::sinh(2 * z.im) / d};
}
zquad ccoshlemul(zquad z) { return zquad{std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)}; }
zquad csinhlemul(zquad z) { return zquad{std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)}; }
zquad ctanhlemul(zquad z) {
  const double d = std::cosh(2 * z.re) + std::cos(2 * z.im);
  return zquad{std::sinh(2 * z.re) / d, std::sin(2 * z.im) / d};
}
// Principal branch: the angle runs from -pi to pi, and on the negative real axis the sign of a
// zero imaginary part chooses the side. A zero z gives minus infinity as the real part.
zquad cloglemul(zquad z) { return zquad{std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)}; }
zquad clog10lemul(zquad z) {
  const double ln10 = 2.302585092994046;
  return zquad{std::log(std::hypot(z.re, z.im)) / ln10, std::atan2(z.im, z.re) / ln10};
}
zquad csqrtlemul(zquad z) {
  if (z.re == 0.0 && z.im == 0.0) return zquad{0.0, 0.0};
  // Halving an angle between -pi and pi leaves it between -pi/2 and pi/2, which selects the root
  // with non-negative real part.
  const double m = std::pow(std::hypot(z.re, z.im), 0.5), t = std::atan2(z.im, z.re) / 2;
  return zquad{m * std::cos(t), m * std::sin(t)};
}
zquad caddl(zquad a, zquad b) { return zquad{a.re + b.re, a.im + b.im}; }
zquad cmull(zquad a, zquad b) { return mulq(a, b); }
zquad cmullq(zquad a, double x) { return zquad{a.re * x, a.im * x}; }
// With l = log(z + sqrt(z^2 - 1)), both -i*l and i*l are solutions because the cosine is even; the
// sign of l.im picks the one with non-negative real part. For z = 0, l is about (0, pi/2) and the
// result pi/2.
zquad cacoslemul(zquad z) {
  zquad s = csqrtlemul(caddl(mulq(z, z), zquad{-1.0, 0.0}));
  zquad l = cloglemul(caddl(z, s));
  return l.im >= 0 ? zquad{l.im, -l.re} : zquad{-l.im, l.re};
}
zquad casinlemul(zquad z) {
  zquad zz = mulq(z, z);
  zquad s = csqrtlemul(zquad{1.0 - zz.re, -zz.im});
  zquad l = cloglemul(caddl(zquad{-z.im, z.re}, s));
  return zquad{l.im, -l.re};
}
// The operands are 1 + iz and 1 - iz written out by parts; the result is -i/2 times the log. For z
// = 1 the quotient is i, its log (0, pi/2), and the result pi/4.
zquad catanlemul(zquad z) {
  zquad l = cloglemul(divq(zquad{1.0 - z.im, z.re}, zquad{1.0 + z.im, -z.re}));
  return zquad{l.im / 2, -l.re / 2};
}
// Of the solutions l and -l, the one with non-negative real part is returned: z = -2 gives about
// (1.317, -pi).
zquad cacoshlemul(zquad z) {
  zquad s = csqrtlemul(caddl(mulq(z, z), zquad{-1.0, 0.0}));
  zquad l = cloglemul(caddl(z, s));
  return l.re < 0 ? zquad{-l.re, -l.im} : l;
}
zquad casinhlemul(zquad z) {
  zquad s = csqrtlemul(caddl(mulq(z, z), zquad{1.0, 0.0}));
  return cloglemul(caddl(z, s));
}
zquad catanhlemul(zquad z) {
  zquad l = cloglemul(divq(zquad{1.0 + z.re, z.im}, zquad{1.0 - z.re, -z.im}));
  return zquad{l.re / 2, l.im / 2};
}

int saveFcoef(const zquad& z, FILE* f) {
  fputs("    ", f);
  real16_fprintfmt(f, 3, 'E', 25, 16, z.re);
  int ok = fputc(' ', f) != EOF;
  real16_fprintfmt(f, 3, 'E', 25, 16, z.im);
  return ok;
}
int saveFcoef(const zquad& z, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_ZQUAD, nexp, ncol, exps);
  saveFcoef(z, f);
  return fputc('\n', f) != EOF;
}
int zquad_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<zquad*>(*c), f, nexp, ncol, exps);
}

namespace {

// One blank-separated number text of at most 255 characters; a longer one fails.
bool readtoken(FILE* f, char (&buf)[256]) {
  // The scan skips leading blanks and stops after 255 characters even inside a number. The next
  // character tells which happened: a blank or the end of the file means the text was complete,
  // another character that it was cut. It is put back for the next read.
  if (fscanf(f, "%255s", buf) != 1) return false;
  int c = fgetc(f);
  if (c == EOF) return true;
  ungetc(c, f);
  return isspace(c) != 0;
}
// The nearest double of a number text; a true overflow fails, an underflow reads
// as its value.
bool readnumber(const char* text, double& x) {
  double probe;
  int saved = errno;
  if (dBiasReadSR(text, &probe, 0) != 0) return false;
  errno = 0;
  char* end;
  x = strtod(text, &end);
  // strtod may set ERANGE on underflow too, so the isinf test is what lets 1e-400 through. Testing
  // *end catches characters left over after the number.
  const bool bad = (errno == ERANGE && std::isinf(x)) || *end != 0;
  if (std::isnan(probe) || std::isinf(probe)) x = probe;  // the special forms
  errno = saved;
  return !bad || std::isnan(probe) || std::isinf(probe);
}

}  // namespace

int loadFcoef(zquad& z, FILE* f) {
  char re[256], im[256];
  if (!readtoken(f, re) || !readtoken(f, im)) return 0;
  int c;
  // Consumes the white space after the second number, line end included, and puts back the first
  // other character for whatever reads next.
  while ((c = fgetc(f)) != EOF && isspace(c)) {
  }
  if (c != EOF) ungetc(c, f);
  double a, b;
  // z is assigned once both texts have parsed, so a bad second number leaves it unchanged.
  if (!readnumber(re, a) || !readnumber(im, b)) return 0;
  z = zquad{a, b};
  return 1;
}

void fortran_write(FILE* f, const zquad& z) { fortran_write(f, complexe{z.re, z.im}); }
void c_write(FILE* f, const zquad& z) { c_write(f, complexe{z.re, z.im}); }

int export_mlfile(const zquad& z, FILE* f) {
  // The chain writes in order and stops at the first failure, which can leave a partial element in
  // f.
  return fputs("<cn type='complex-cartesian'> ", f) >= 0 && real16_fprintfmt(f, 0, 'G', -1, dbl_roundtrip_digits(z.re), z.re) > 0 &&
         fputs("<sep/> ", f) >= 0 && real16_fprintfmt(f, 0, 'G', -1, dbl_roundtrip_digits(z.im), z.im) > 0 &&
         fputs("</cn>", f) >= 0;
}

// Real part zero: the imaginary part alone; both parts non-zero:
// " ( re + im \imath  ) " with the signs written apart from the magnitudes.
void tex_out_coef(t_cctx* ctx, FILE* f, zquad* const& z, int monomial) {
  if (z->im == 0.0) {
    tex_out_coef(ctx, f, z->re, monomial);
    return;
  }
  const double im = std::fabs(z->im);
  if (z->re == 0.0) {
    tex_out_sign(ctx, f, z->im < 0);
    if (im != 1.0) fprintf(f, "%.*g", dbl_roundtrip_digits(im), im);
    fputs(" \\imath ", f);
    return;
  }
  tex_out_sign(ctx, f, false);
  // The parentheses make the sum one factor, so the outer sign is plus and the inner signs are
  // written here: 2 - 3i gives 2, a minus, 3 and the imaginary unit.
  fputs(" ( ", f);
  if (z->re < 0) fputs(" - ", f);
  fprintf(f, "%.*g", dbl_roundtrip_digits(z->re), std::fabs(z->re));
  fputs(z->im < 0 ? " - " : " + ", f);
  if (im != 1.0) fprintf(f, "%.*g", dbl_roundtrip_digits(im), im);
  fputs(" \\imath  ) ", f);
}

void zquad_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  const zquad* z = coef_ptr<zquad*>(*c);
  statcoef(*z, n1, n2, n3, bytes);
  *bytes += sizeof(zquad);
}

namespace {

int zquad_savecoef(const coef* c, FILE* f) { return fwrite(coef_ptr<zquad*>(*c), sizeof(zquad), 1, f) == 1; }
int zquad_loadcoef(coef* c, FILE* f) {
  zquad z;
  // Zeroing c first means a short read leaves a valid coefficient that owns no cell. A stored
  // value with a zero imaginary part comes back as a quad.
  coef_setzero(*c);
  if (fread(&z, sizeof z, 1, f) != 1) return 0;
  *c = zquadstack2coef(z);
  return 1;
}

// The flag and pointer stay in c after the cell is freed, so c must be overwritten before further
// use.
void zquad_deletecoef(coef* c) { zquad_delete(coef_ptr<zquad*>(*c)); }
// Printed through the complex double's printer: a quad prints as a double.
int zquad_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                        bool& numberwritten) {
  coef z = complcoef(tozdbl(coef_ptr<zquad*>(*c)));
  return coef_rec(z).aff_fact_coef(cctx, f, &z, printone, first, inproduct, layout,
                                                                numberwritten);
}
coef zquad_zint2coef(int re, int im) { return zquadstack2coef(zquad{(double)re, (double)im}); }
// Real power of a quad base: a negative base with an exponent that is not a
// small whole number gives the complex principal value.
coef quad_power_real_quad(coef* a, int keep, const coef* b) {
  // Example: -8 to the power 1/3 goes through polar, modulus 2 and angle pi/3, giving about (1,
  // 1.732), where std::pow would return NaN. -2 to the power 3 stays real, -8.
  const double x = *coef_ptr<double*>(*a), y = *coef_ptr<double*>(*b);
  coef r;
  if (x < 0 && !(y == std::nearbyint(y) && y >= -1073741823.0 && y <= 1073741822.0))
    r = zquadstack2coef(polar(zquad{x, 0.0}, y));
  else
    r = quadstack2coef(std::pow(x, y));
  if (!keep) {
    quad_delete(coef_ptr<double*>(*a));
    coef_setzero(*a);
  }
  return r;
}

}  // namespace

void coefzquad_vtable_init() {
  const int k = BH_ZQUAD, q = BH_QUAD;
  // The generic complex entries go in first; the assignments below replace or complete them, so
  // this call must stay ahead of them.
  coef_vtable_init_coefnum_cplx(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.name = "ZQUAD";
  r.clean_eps = r.clean_rateps = clean_eps_zquad;
  r.egal = egal_zquad;
  r.egal_other = egal_other_heldzero;
  r.heldzero = heldzero_zquad;
  g_BHSize[k] = sizeof(zquad);
  g_BHZero[k] = &gc_zquadzero;
  gc_BHReel[k] = BH_QUAD;
  gc_BHCplx[k] = BH_ZQUAD;
  r.Hcoef_stat = stat_hcoef;
  r.zint2coef = zquad_zint2coef;
  // Integer pairs made in the quad kind share this maker: a zero imaginary part yields a quad,
  // another one a complex quad.
  t[q].zint2coef = zquad_zint2coef;

  r.add[k] = add_coefnum<zquad*>;
  r.mulnotr[k] = mul_coefnum<zquad*>;
  r.multr[k] = multr_coefnum<zquad*>;
  r.division[k] = div_coefnum<zquad*>;
  coef_vtable_init_widerpair<zquad*, double*>(k, q);

  r.saveF = zquad_saveF;
  r.save = zquad_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = zquad_loadcoef;
  t[q].power_real[q] = quad_power_real_quad;
  r.foreach_cmtabanstat = zquad_statcoef;
  r.aff_fact_coef = zquad_aff_fact_coef;
  r.deletecoef = zquad_deletecoef;

  coef_vtable_init_fmacc<zquad*, zquad*, zquad*>(k, k, k);
  coef_vtable_init_fmacc<double*, zquad*, zquad*>(q, k, k);
  coef_vtable_init_fmacc<zquad*, double*, zquad*>(k, q, k);

  // functions, copies, writers, reader and comparisons last; a complex quad is
  // unordered and never equal to a quad or to zero
  coef_vtable_init_stdfunc<zquad*>(k);
  coef_vtable_init_stdfunc_cplx_to_reel<zquad*, double*>(k);
  coef_vtable_init_stdfunc_cmp_cplx_reel<zquad*, double*>(k, q);
  machine_modeconv_init();
}
