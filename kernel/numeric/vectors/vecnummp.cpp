/*
 * Implements what the multiprecision real and complex vectors do not take from their templates:
 * the block size of parallel loops, the factorial, line output, the conversion of a coefficient
 * into an element, and ranges. Output passes a writer to elt_or_zero, which applies it to an
 * element or to a zero. The range builder converts its three coefficients through
 * zlk_vecnum_coef2elt, checks them, and only then creates the vector. Failures there are raised
 * through zlk_runerror and reported as false or null.
 */
#include "numeric/vectors/vecnummp.h"
#include <cinttypes>
#include "coef/coefvalue.h"
#include "numbers/machine/machine.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "output/affiche.h"
#include "runtime/errors/errors.h"

// At 53 bits a block holds 320000 / 53 = 6037 elements; at 40000 bits the quotient 8 is raised to
// 10. Precisions below 2 count as 2, which also rules out a division by zero.
int32_t vecnummp_grain(int32_t bits) {
  if (bits < 2) bits = 2;
  const int32_t g = 320000 / bits;
  return g <= 9 ? 10 : g;
}

t_vecnumfpmp::t_vecnumfpmp(const char* name, uint64_t n) : t_vecnumtreal<t_fpmptype>(IDF_VECFPMP, name, n) {}
t_vecnumzfpmp::t_vecnumzfpmp(const char* name, uint64_t n) : t_vecnumtcplx_zfpmp(IDF_VECZFPMP, name, n) {}

namespace vnelt {
void fac(__mpfr_struct& r, const __mpfr_struct& x) {
  // True for NaN only: infinities go on, so +inf gives +inf while -inf ends as NaN at the sign
  // test.
  if (!mpfr_number_p(&x) && !mpfr_inf_p(&x)) {
    mpfr_set_nan(&r);
    return;
  }
  scratch<__mpfr_struct> n;
  // One bit more than x lets n + 1 be held exactly where x fills its precision: with p bits, 2^p +
  // 1 needs p + 1.
  mpfr_set_prec(&n.v, mpfr_get_prec(&x) + 1);
  mpfr_trunc(&n.v, &x);
  // A value such as -0.5 has been cut to zero by now, so it passes and gives 1.
  if (mpfr_sgn(&n.v) < 0) {
    mpfr_set_nan(&r);
    return;
  }
  mpfr_add_ui(&n.v, &n.v, 1, MPFR_RNDN);
  // gamma(n + 1) = n!, so 4.7 gives gamma(5) = 24. r is written last and may therefore be x
  // itself.
  mpfr_gamma(&r, &n.v, MPFR_RNDN);
}
}  // namespace vnelt

// ---- lines of numerical files and of the display ----
namespace {
// Element i of v, or zero beyond the count, through write.
template <class V, class W>
int elt_or_zero(const V* v, uint64_t i, W write) {
  if (i < v->getSize()) return write(v->get(i));
  // The scratch element is written just as it was constructed, so it must start out as zero.
  vnelt::scratch<typename V::datatype> z;
  return write(z.v);
}
// One number with its sign and the digits its precision needs to be read back
// as the same number, as the double kinds write theirs ("+1.5000E+00", NAN
// and INF by name), then the separator.
int field(FILE* f, const __mpfr_struct* x) {
  if (!mpfr_number_p(x)) return fputs(mpfr_nan_p(x) ? "NAN\t" : mpfr_sgn(x) > 0 ? "+INF\t" : "-INF\t", f) >= 0;
  // At 53 bits this is 17 digits: one before the point and the 16 that digits - 1 asks for after
  // it.
  const int digits = (int)mpfr_get_str_ndigits(10, mpfr_get_prec(x));
  return mpfr_fprintf(f, "%+.*RE\t", digits - 1, x) > 0;
}
}  // namespace

// Success is read from the stream's error flag, which stays set, so an earlier failed write on f
// also gives 0.
#define ZLK_VECNUMMP_LINE_SEP(V)                                          \
  int V::Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const {  \
    coef c = zlk_vecnum_data2coef(this, i);                              \
    aff_fact_coef(cctx, f, c);                                           \
    annulcoef(&c);                                                       \
    return !ferror(f);                                                   \
  }
ZLK_VECNUMMP_LINE_SEP(t_vecnumfpmp)
ZLK_VECNUMMP_LINE_SEP(t_vecnumzfpmp)
#undef ZLK_VECNUMMP_LINE_SEP

int t_vecnumfpmp::Vwritefile_line(FILE* f, unsigned long long i) const {
  return elt_or_zero(this, i, [f](const __mpfr_struct& x) { return field(f, &x); });
}
int t_vecnumzfpmp::Vwritefile_line(FILE* f, unsigned long long i) const {
  return elt_or_zero(this, i, [f](const __mpc_struct& z) {
    return field(f, mpc_realref(&z)) && field(f, mpc_imagref(&z));
  });
}
int t_vecnumfpmp::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char*, uint64_t i) const {
  return elt_or_zero(this, i, [f, fmt](const __mpfr_struct& x) { return fpmp_export_msgfmt(f, fmt, &x); });
}
int t_vecnumzfpmp::Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2, uint64_t i) const {
  return elt_or_zero(this, i, [f, fmt, fmt2](const __mpc_struct& z) {
    // Without a second format only the real part is written.
    return fpmp_export_msgfmt(f, fmt, mpc_realref(&z)) && (!fmt2 || fpmp_export_msgfmt(f, fmt2, mpc_imagref(&z)));
  });
}

void t_vecnumfpmp::Vdebug(FILE* f) const {
  fprintf(f, "Tableau numerique de %lu reels multiprecision (this=%p) :\n", (unsigned long)getSize(),
          static_cast<const void*>(this));
  if (!getData()) {
    fputs("m_arData = NULL\n", f);
    return;
  }
  // Each element ends with a tab and no newline is added, so they all follow on one line.
  for (uint32_t i = 0; i < getSize(); ++i) Vwritefile_line(f, i);
}

// The cast is unchecked: v must really be an MPC vector.
t_vecnum* vnzfpmp_copy(const t_vecnum* v) { return static_cast<const t_vecnumzfpmp*>(v)->copy(); }

// ---- the conversion of one coefficient into an element ----
// A real element takes any real number; a complex coefficient has no real value.
bool zlk_vecnum_coef2elt(const coef& c, __mpfr_struct& r) {
  // A complex coefficient raises 127, anything else that is not a real number 131; r is left
  // untouched in both cases.
  if (!iscoefadbl(c)) {
    zlk_runerror(iscoefacplx(c) ? 127 : 131);
    return false;
  }
  coef2data(&r, c);
  return true;
}
bool zlk_vecnum_coef2elt(const coef& c, __mpc_struct& r) {
  // Real numbers are accepted here as well as complex ones.
  if (!iscoefadbl(c) && !iscoefacplx(c)) {
    zlk_runerror(131);
    return false;
  }
  coef2data(&r, c);
  return true;
}

// The count rounds toward zero as for doubles: the last element never passes
// the last value.
t_vecnum* vnfpmp_init_vnumr(const coef& first, const coef& last, const coef& step) {
  vnelt::scratch<__mpfr_struct> a, b, s, q;
  // The chain stops at the first coefficient that is refused, so a single error is raised.
  if (!zlk_vecnum_coef2elt(first, a.v) || !zlk_vecnum_coef2elt(last, b.v) || !zlk_vecnum_coef2elt(step, s.v))
    return nullptr;
  if (mpfr_zero_p(&s.v)) {
    zlk_runerror(246);
    return nullptr;
  }
  // A NaN step gets the sign 0, skips both direction tests and reaches error 375 through its NaN
  // count.
  const int sign = mpfr_number_p(&s.v) ? mpfr_sgn(&s.v) : 0;
  if (sign < 0 && mpfr_greater_p(&b.v, &a.v)) {
    zlk_runerror(245);
    return nullptr;
  }
  if (sign > 0 && mpfr_less_p(&b.v, &a.v)) {
    zlk_runerror(244);
    return nullptr;
  }
  // The count is trunc((last - first) / step + 1). From 0 to 1 by 0.3 the quotient is 3.33, giving
  // 4 elements: 0, 0.3, 0.6 and 0.9. Equal ends give one element.
  mpfr_sub(&q.v, &b.v, &a.v, MPFR_RNDN);
  mpfr_div(&q.v, &q.v, &s.v, MPFR_RNDN);
  mpfr_add_ui(&q.v, &q.v, 1, MPFR_RNDN);
  mpfr_trunc(&q.v, &q.v);
  // NaN and infinity are caught before the comparison, and the message then gets 0 in place of a
  // count. Past this test the count fits a 32-bit signed integer.
  if (!mpfr_number_p(&q.v) || mpfr_cmp_ui(&q.v, 2147483647u) >= 0) {
    zlk_runerror(375, mpfr_number_p(&q.v) ? (long long)mpfr_get_sj(&q.v, MPFR_RNDZ) : 0LL);
    return nullptr;
  }
  const uint64_t n = mpfr_get_uj(&q.v, MPFR_RNDZ);
  auto* v = zlk_vecnum_new<t_vecnumfpmp>(nullptr, n);
  if (!v) return nullptr;
  for (uint64_t i = 0; i < n; ++i) {
    // Each element is computed afresh as i * step + first, so rounding errors do not add up along
    // the vector as they would with repeated additions.
    mpfr_mul_ui(&v->get(i), &s.v, (unsigned long)i, MPFR_RNDN);
    mpfr_add(&v->get(i), &v->get(i), &a.v, MPFR_RNDN);
  }
  return v;
}
