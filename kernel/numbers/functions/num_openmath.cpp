// OpenMath objects of the number value types, as the numbers' export cells
// write them on an SCSCP stream.
#include <cstring>
#include "numbers/machine/dbl_funcs.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/complex/intcomplcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zdblcoef.h"
#include "numbers/complex/zgmpcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/objects/objects.h"
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_stream.h"

int export_openmath(t_cctx*, const double& x, SCSCP_stFileclient** client, bool) {
  return SCSCP_io_writeOMFdouble(client, x, nullptr, nullptr);
}

// An integer, or the fraction as nums1 rational (arith1 divide where the context
// does not allow nums1).
int export_openmath(t_cctx* ctx, rationnel x, SCSCP_stFileclient** client, bool) {
  if (x.den == 1) return SCSCP_io_writeOMIlonglong(client, x.num, nullptr, nullptr);
  t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  const bool nums1 = !c || c->SCSCP_isallowed_cd("nums1");
  int ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && (nums1 ? SCSCP_io_writeOMS(client, "nums1", "rational", nullptr, nullptr)
                    : SCSCP_io_writeOMS(client, "arith1", "divide", nullptr, nullptr));
  ok = ok && SCSCP_io_writeOMIlonglong(client, x.num, nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMIlonglong(client, x.den, nullptr, nullptr);
  return SCSCP_io_writeendOMA(client, nullptr) && ok;
}

namespace {
template <class W>
int cartesian(SCSCP_stFileclient** client, W parts) {
  int ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMS(client, "complex1", "complex_cartesian", nullptr, nullptr);
  ok = ok && parts();
  return SCSCP_io_writeendOMA(client, nullptr) && ok;
}
}  // namespace

int export_openmath(t_cctx*, const complexe& z, SCSCP_stFileclient** client, bool) {
  return cartesian(client, [&] {
    return SCSCP_io_writeOMFdouble(client, z.re, nullptr, nullptr) &&
           SCSCP_io_writeOMFdouble(client, z.im, nullptr, nullptr);
  });
}

int export_openmath(t_cctx* ctx, const zrat* z, SCSCP_stFileclient** client, bool m) {
  return cartesian(client, [&] { return export_openmath(ctx, z->re, client, m) && export_openmath(ctx, z->im, client, m); });
}

// The parts as decimal texts of the quad routines (three-digit exponents), with
// 17 significant digits so that each part reads back exactly.
int export_openmath(t_cctx*, const zquad& z, SCSCP_stFileclient** client, bool) {
  return cartesian(client, [&] {
    char re[64], im[64];
    real16_sprintfmt(re, sizeof re, 0, 'E', -1, 16, z.re);
    real16_sprintfmt(im, sizeof im, 0, 'E', -1, 16, z.im);
    return SCSCP_io_writeOMFstr(client, re, nullptr, nullptr) && SCSCP_io_writeOMFstr(client, im, nullptr, nullptr);
  });
}

// A GMP integer: an OpenMath integer written from its decimal text.
int export_openmath(t_cctx*, const t_intmpcell& x, SCSCP_stFileclient** client, bool) {
  char* text = mpz_get_str(nullptr, 10, *x);
  const int r = SCSCP_io_writeOMIstr(client, text, nullptr, nullptr);
  void (*gfree)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &gfree);
  gfree(text, strlen(text) + 1);
  return r;
}

// A real interval: the application interval_cc of interval1 to its two bounds.
namespace {
template <class T>
int interval_cc(SCSCP_stFileclient** client, const T& x) {
  int ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  if (ok) ok = SCSCP_io_writeOMS(client, "interval1", "interval_cc", nullptr, nullptr);
  if (ok) ok = SCSCP_io_writeOMFdouble(client, x.inf, nullptr, nullptr);
  if (ok) ok = SCSCP_io_writeOMFdouble(client, x.sup, nullptr, nullptr);
  if (ok) ok = SCSCP_io_writeendOMA(client, nullptr);
  return ok;
}
// A complex interval: complex_cartesian of its real and imaginary intervals.
template <class TC>
int interval_cartesian(SCSCP_stFileclient** client, const TC& z) {
  int ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  if (ok) ok = SCSCP_io_writeOMS(client, "complex1", "complex_cartesian", nullptr, nullptr);
  if (ok) ok = interval_cc(client, z.re);
  if (ok) ok = interval_cc(client, z.im);
  if (ok) ok = SCSCP_io_writeendOMA(client, nullptr);
  return ok;
}
}  // namespace
int export_openmath(t_cctx*, t_dbiasinterval* const& x, SCSCP_stFileclient** client, bool) {
  return interval_cc(client, *x);
}
int export_openmath(t_cctx*, t_ldbiasinterval* const& x, SCSCP_stFileclient** client, bool) {
  return interval_cc(client, *x);
}
int export_openmath(t_cctx*, t_dcbiasinterval* const& x, SCSCP_stFileclient** client, bool) {
  return interval_cartesian(client, *x);
}
int export_openmath(t_cctx*, t_ldcbiasinterval* const& x, SCSCP_stFileclient** client, bool) {
  return interval_cartesian(client, *x);
}

// A GMP rational: nums1 rational (arith1 divide where the context does not allow
// nums1) of two OpenMath integers.
int export_openmath(t_cctx* ctx, const t_ratmpcell& x, SCSCP_stFileclient** client, bool m) {
  t_intmpcell num = reinterpret_cast<t_intmpcell>(mpq_numref(*x));
  t_intmpcell den = reinterpret_cast<t_intmpcell>(mpq_denref(*x));
  t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  const bool nums1 = !c || c->SCSCP_isallowed_cd("nums1");
  int ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && (nums1 ? SCSCP_io_writeOMS(client, "nums1", "rational", nullptr, nullptr)
                    : SCSCP_io_writeOMS(client, "arith1", "divide", nullptr, nullptr));
  ok = ok && export_openmath(ctx, num, client, m) && export_openmath(ctx, den, client, m);
  return SCSCP_io_writeendOMA(client, nullptr) && ok;
}

// Exponents of 2 a big float is written with: those its reader takes.
constexpr long kMostBigfloatExponent = 1L << 20;

// An MPFR real: a decimal OpenMath float of all its digits (".125...E2"), or
// "NaN", "INF", "-INF". A binary float is a double: there the number goes as
// bigfloat1 bigfloat, its mantissa times 2 to its exponent, every bit kept.
int export_openmath(t_cctx* ctx, const t_fpmpcell& x, SCSCP_stFileclient** client, bool m) {
  t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  if ((*client)->writeencoding == SCSCP_encodingtype_Binary && mpfr_number_p(*x) &&
      (!c || c->SCSCP_isallowed_cd("bigfloat1"))) {
    mpz_t mantissa;
    mpz_init(mantissa);
    const mpfr_exp_t e = mpfr_zero_p(*x) ? 0 : mpfr_get_z_2exp(mantissa, *x);
    int ok = -1;
    if (e >= -kMostBigfloatExponent && e <= kMostBigfloatExponent) {
      ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr) &&
           SCSCP_io_writeOMS(client, "bigfloat1", "bigfloat", nullptr, nullptr) &&
           export_openmath(ctx, reinterpret_cast<t_intmpcell>(mantissa), client, m) &&
           SCSCP_io_writeOMIint(client, 2, nullptr, nullptr) && SCSCP_io_writeOMIint(client, int(e), nullptr, nullptr) &&
           SCSCP_io_writeendOMA(client, nullptr);
    }
    mpz_clear(mantissa);
    if (ok >= 0) return ok;
  }
  char* text = fpmp_decimal_text(*x, 'E');
  const int r = SCSCP_io_writeOMFstr(client, text, nullptr, nullptr);
  free(text);
  return r;
}
// An MPC complex: complex1 complex_cartesian of its two parts.
int export_openmath(t_cctx* ctx, const t_zfpmpcell& z, SCSCP_stFileclient** client, bool m) {
  t_fpmpcell re = reinterpret_cast<t_fpmpcell>(mpc_realref(*z));
  t_fpmpcell im = reinterpret_cast<t_fpmpcell>(mpc_imagref(*z));
  return cartesian(client, [&] { return export_openmath(ctx, re, client, m) && export_openmath(ctx, im, client, m); });
}
// The exact complex kinds: complex_cartesian of their two parts.
int export_openmath(t_cctx* ctx, const t_zintmp& z, SCSCP_stFileclient** client, bool m) {
  return cartesian(client, [&] {
    return export_openmath(ctx, reinterpret_cast<t_intmpcell>(const_cast<__mpz_struct*>(z.re)), client, m) &&
           export_openmath(ctx, reinterpret_cast<t_intmpcell>(const_cast<__mpz_struct*>(z.im)), client, m);
  });
}
int export_openmath(t_cctx* ctx, const t_zratmp& z, SCSCP_stFileclient** client, bool m) {
  return cartesian(client, [&] {
    return export_openmath(ctx, reinterpret_cast<t_ratmpcell>(const_cast<__mpq_struct*>(z.re)), client, m) &&
           export_openmath(ctx, reinterpret_cast<t_ratmpcell>(const_cast<__mpq_struct*>(z.im)), client, m);
  });
}

