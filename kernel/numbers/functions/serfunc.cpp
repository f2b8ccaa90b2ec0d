#include "numbers/functions/serfunc.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "coef/coefarithm.h"
#include "coef/coef_reptypes.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/common/coef_funcmath.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

coef num(int i) { return coef_creenum_init(i); }
coef one(t_cctx* ctx) { return copycoef(*ctx->get1()); }
bool iszero(const coef& c) { return c.flag == BH_ZERO || (c.flag == BH_DBL && coef2type<double>(c) == 0.0); }
// c / k, c kept.
coef divk(const coef& c, int k) { return divcoef(c, 1, num(k), 0); }
// c (taken) times k, over k: c goes when memory is refused (error 436).
coef mulk(coef c, int k) {
  t_coef_owned held(c);
  const coef n = num(k);
  return zlk_mulcoef(held.take(), 0, n, 0);
}
coef overk(coef c, int k) {
  t_coef_owned held(c);
  const coef n = num(k);
  return divcoef(held.take(), 0, n, 0);
}

// The zeroed cells of the coefficients of degrees 0..n (a zero cell is the zero
// coefficient), which own what is put in them till it is taken. The degree comes from a script: cells whose count leaves the
// 32-bit range or whose bytes the machine could not hold are run-time error 375
// before anything is built, as is an array that the allocator still refuses.
class t_cells {
 public:
  explicit t_cells(int64_t n) {
    const unsigned long long count = (unsigned long long)n + 1;
    const unsigned long long bytes = count * sizeof(coef);  // count <= 2^31: no wrap
    if (n < INT32_MAX && zlk_fitsinmemory(bytes)) m_c = static_cast<coef*>(calloc(count, sizeof(coef)));
    if (m_c)
      m_n = count;
    else
      zlk_runerror(375, (long long)bytes);
  }
  ~t_cells() {
    for (size_t k = 0; k < m_n; ++k) annulcoef(&m_c[k]);
    free(m_c);
  }
  t_cells(const t_cells&) = delete;
  t_cells& operator=(const t_cells&) = delete;
  explicit operator bool() const { return m_c != nullptr; }
  size_t size() const { return m_n; }
  coef& operator[](size_t k) { return m_c[k]; }

 private:
  coef* m_c = nullptr;
  size_t m_n = 0;
};

// Sum of c[k] x^k over the degrees lo .. hi - 1, the coefficients taken over.
// Halves are summed apart and then added: one term at a time, each addition
// would walk the sum so far, quadratic in the degree.
coef sum(t_variable* x, t_cells& c, size_t lo, size_t hi) {
  if (hi - lo > 16) {
    const size_t mid = lo + (hi - lo) / 2;
    t_coef_owned a(sum(x, c, lo, mid));
    const coef b = sum(x, c, mid, hi);
    return zlk_addcoef(a.take(), 0, b, 0);
  }
  t_coef_owned r(coef_zero());
  for (size_t k = lo; k < hi; ++k) {
    if (c[k].flag == BH_ZERO) continue;
    coef term;
    if (k == 0) {
      term = handcoef(&c[k], 1);
    } else {
      const coef m = coef_kindrec(BH_POLY).crecoef(0, x, (int)k);
      term = zlk_mulcoef(handcoef(&c[k], 1), 0, m, 0);
    }
    r.reset(zlk_addcoef(r.take(), 0, term, 0));
  }
  return r.take();
}

// Sum of c[k] x^k over the degrees, the coefficients taken over; a lone
// constant stays a number, all zeros give zero; then the context's series form.
coef build(t_cctx* ctx, t_variable* x, t_cells& c) {
  t_coef_owned r(sum(x, c, 0, c.size()));
  int keep = 0;
  mode_convert(ctx, &r.get(), 0, 0, &keep);
  return r.take();
}

// Exact fractions grow with the degree (1/k! holds k log k bits): the bytes
// of every coefficient, summed from the bits of term k that bits(k) gives,
// are checked before any is made, so that a degree whose series cannot be
// held is run-time error 375 at once instead of after minutes of work. In
// multiprecision floating point every coefficient holds the context's
// precision; the other rounding kinds hold each coefficient in a fixed size,
// which the cells' check covers. The sum samples a few thousand degrees.
template <class F>
bool exactfits(const t_cctx* ctx, int64_t n, int64_t first, F bits) {
  const t_eModeNum mode = ctx->getModenum();
  if ((mode != NUMRATMP && mode != NUMFPMP) || n < first) return true;
  const int64_t count = n - first + 1, step = count > 4096 ? count / 4096 : 1;
  const double fpbits = ctx->getMpfrBitPrecision() + 8.0 * sizeof(void*) * 4;  // limbs and their record
  double total = 0;
  for (int64_t k = first; k <= n; k += step)
    total += ((mode == NUMRATMP ? bits(k) : fpbits) / 8 + 2 * sizeof(coef)) * (double)step;
  if (total < 9.0e18) return zlk_requestok((uint64_t)total);
  zlk_runerror(375, -1LL);
  return false;
}
// Bits of k!, of a fraction with k! below (and a numerator of that size too).
double factbits(double k) { return std::lgamma(k + 1) / std::log(2.0); }

// The products _Tan may take (2^26: order 32768).
constexpr int kTanMaxProducts = 1 << 26;

bool negative(int n, const char* name) {
  if (n >= 0) return false;
  zlk_runerror(440, name);
  return true;
}

}  // namespace

coef zlk_serie_Exp(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Exp")) return coef_zero();
  if (!exactfits(ctx, n, 0, [](int64_t k) { return factbits((double)k); })) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  c[0] = one(ctx);
  for (int k = 1; k <= n; ++k) c[k] = divk(c[k - 1], k);
  return build(ctx, x, c);
}

coef zlk_serie_Log(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Log")) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  for (int k = 1; k <= n; ++k) c[k] = coef_creenumden_init(k % 2 ? 1 : -1, k);
  return build(ctx, x, c);
}

namespace {
// c_k = c_{k-2} / ((1 - k) k) from c_first = 1, every other degree.
coef sincos(t_cctx* ctx, t_variable* x, int n, int first) {
  // every other degree holds 1/k!
  if (!exactfits(ctx, n, 0, [](int64_t k) { return factbits((double)k) / 2; })) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  if (first <= n) c[first] = one(ctx);
  for (int64_t k = first + 2; k <= n; k += 2) c[k] = overk(divk(c[k - 2], int(1 - k)), int(k));
  return build(ctx, x, c);
}
}  // namespace

coef zlk_serie_Sin(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Sin")) return coef_zero();
  return sincos(ctx, x, n, 1);
}
coef zlk_serie_Cos(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Cos")) return coef_zero();
  return sincos(ctx, x, n, 0);
}

// From tan' = 1 + tan^2: T_{a+1} (a + 1) = sum over p + q = a of T_p T_q.
coef zlk_serie_Tan(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Tan")) return coef_zero();
  // every other degree holds a fraction of two numbers of about k! each
  if (!exactfits(ctx, n, 0, [](int64_t k) { return factbits((double)k); })) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  // each odd degree a + 1 sums about a / 4 products: the work grows with the
  // square of the degree, and a degree that needs more products than a
  // statement finishes in minutes in any kind is refused before the first
  if ((double)n * n / 16 > kTanMaxProducts) {
    zlk_runerror(791, "Tan", (long long)n, kTanMaxProducts);
    return coef_zero();
  }
  if (n >= 1) c[1] = one(ctx);
  for (int a = 2; a < n; a += 2) {
    const int h = a / 2;
    t_coef_owned t(h % 2 ? zlk_mulcoef(c[h], 1, c[h], 1) : coef_zero());
    for (int p = 1; p < h; p += 2) {
      const coef pq = mulk(zlk_mulcoef(c[p], 1, c[a - p], 1), 2);
      t.reset(zlk_addcoef(t.take(), 0, pq, 0));
    }
    c[a + 1] = overk(t.take(), a + 1);
  }
  return build(ctx, x, c);
}

coef zlk_serie_Arcsin(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Arcsin")) return coef_zero();
  // every other degree holds C(k, k/2) / (2^k k): about 2k bits
  if (!exactfits(ctx, n, 0, [](int64_t k) { return (double)k; })) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  if (n >= 1) c[1] = one(ctx);
  for (int64_t k = 3; k <= n; k += 2)
    c[k] = overk(overk(mulk(zlk_mulcoef(c[k - 2], 1, num(int(k - 2)), 0), int(k - 2)), int(k - 1)), int(k));
  return build(ctx, x, c);
}

coef zlk_serie_Arctan(t_cctx* ctx, t_variable* x, int n) {
  if (negative(n, "Arctan")) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  for (int64_t k = 1; k <= n; k += 2) c[k] = coef_creenumden_init(k % 4 == 1 ? 1 : -1, int(k));
  return build(ctx, x, c);
}

coef zlk_serie_Bess(t_cctx* ctx, t_variable* x, int m, int n) {
  // in 64 bits: the order may be -2^31 and the degree below it
  const int64_t a = m < 0 ? -(int64_t)m : m;
  if (n - a + 1 <= 0) return coef_zero();
  // degree a + k (every other one) holds 1 / (2^(a+k) (k/2)! (a + k/2)!)
  const auto termbits = [a](int64_t d) {
    const double k = (double)(d - a);
    return ((double)d + factbits(k / 2) + factbits((double)a + k / 2)) / 2;
  };
  if (!exactfits(ctx, n, a, termbits)) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  // c_a = 1 / (2^a a!)
  coef two = num(2);
  t_coef_owned p(coef_rec(two).power_ui(ctx, &two, 0, (unsigned)a));
  const coef f = coef_fac(ctx, a);
  p.reset(zlk_mulcoef(p.take(), 0, f, 0));
  const coef o = one(ctx);
  c[a] = divcoef(o, 0, p.take(), 0);
  // -1 / ((a + k/2) k 2)
  for (int64_t k = 2; k <= n - a; k += 2) c[a + k] = overk(overk(divk(c[a + k - 2], int(-(a + k / 2))), int(k)), 2);
  t_coef_owned r(build(ctx, x, c));
  if (m < 0 && a % 2) {
    const coef minus = copycoef(*ctx->getneg1());
    r.reset(zlk_mulcoef(r.take(), 0, minus, 0));
  }
  return r.take();
}

coef zlk_serie_Bin(t_cctx* ctx, t_variable* x, const coef& alpha, int n) {
  // no coefficients exist for a negative degree
  if (negative(n, "Bin")) return coef_zero();
  t_cells c(n);
  if (!c) return coef_zero();
  c[0] = one(ctx);
  for (int i = 1; i <= n; ++i) {
    if (iszero(c[i - 1])) break;
    // c_i = c_{i-1} (alpha - (i - 1)) / i
    t_coef_owned a(copycoef(alpha));
    const coef k = num(1 - i);
    const coef s = overk(zlk_addcoef(a.take(), 0, k, 0), i);
    c[i] = zlk_mulcoef(c[i - 1], 1, s, 0);
  }
  return build(ctx, x, c);
}
