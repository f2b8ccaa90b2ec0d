// The Fourier-block product of GMP integers by GMP integers: the same loop
// nests over the factors read as machine words and 128-bit sums, added to the
// result once per element (blocks/homog/intmp_acc.h); larger factors take the
// kernel of GMP integers.
#include <gmp.h>
#include <algorithm>
#include <cstdint>
#include <vector>
// the element step of the word kernels, seen by the templates below
static inline void fminc(__int128& r, const int64_t& a, const int64_t& b) { r += (__int128)a * b; }
static inline void fminc(int64_t& r, const int64_t& a, const int64_t& b) { r += a * b; }
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfmul_kernel.h"
#include "blocks/homog/intmp_acc.h"

namespace {
// Result row i0 + j0 += row i0 of a times row j0 of b, as a convolution of
// the rows cut to the result's box.
void rowpair_w2(const t_cf_w2& p, int64_t i0, int64_t j0) {
  const int64_t wa = p.ua[1] - p.la[1] + 1, wb = p.ub[1] - p.lb[1] + 1, wr = p.ur[1] - p.lr[1] + 1;
  const int64_t* arow = p.a + (i0 - p.la[0]) * wa;
  const int64_t* brow = p.b + (j0 - p.lb[0]) * wb;
  __int128* rrow = p.r + (i0 + j0 - p.lr[0]) * wr;
  const int64_t k0 = std::max(p.lr[1], p.la[1] + p.lb[1]), k1 = std::min(p.ur[1], p.ua[1] + p.ub[1]);
  for (int64_t k = k0; k <= k1; ++k) {
    // a's exponent i1 and b's k - i1, both inside their rows
    const int64_t lo = std::max(p.la[1], k - p.ub[1]), hi = std::min(p.ua[1], k - p.lb[1]);
    const int64_t* x = arow + (lo - p.la[1]);
    const int64_t* y = brow + (k - lo - p.lb[1]);
    __int128 acc = 0;
    for (int64_t t = 0; t <= hi - lo; ++t) acc += (__int128)x[t] * y[-t];
    rrow[k - p.lr[1]] += acc;
  }
}
}  // namespace

void cf_w2_rows(const t_cf_w2& p, bool one, int64_t d) {
  for (int64_t i0 = p.la[0]; i0 <= p.ua[0]; ++i0) {
    int64_t lo = std::max<int64_t>(p.lb[0], p.lr[0] - i0), hi = std::min<int64_t>(p.ub[0], p.ur[0] - i0);
    if (one) lo = std::max(lo, d - i0), hi = std::min(hi, d - i0);
    for (int64_t j0 = lo; j0 <= hi; ++j0) rowpair_w2(p, i0, j0);
  }
}

void cf_mul2bloc_intmp(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par) {
  using namespace intmp_acc;
  typedef __mpz_struct (*P)[1];
  const __mpz_struct* x = static_cast<const __mpz_struct*>(a.block->data);
  const __mpz_struct* y = static_cast<const __mpz_struct*>(b.block->data);
  const int na = a.block->count, nb = b.block->count, nr = res->block->count;
  // a result element meets each element of either operand at most once
  const int abits = maxbits(x, na), bbits = maxbits(y, nb);
  if (na <= 0 || nb <= 0 || nr <= 0 || !fits128(abits, bbits, std::min(na, nb))) {
    zlk_cf_mul2bloc<P, P, P>(ctx, res, a, b, par);
    return;
  }
  std::vector<int64_t> wa((size_t)na), wb((size_t)nb);
  to_words(x, na, wa.data());
  to_words(y, nb, wb.data());
  Hcoef ha = *a.block, hb = *b.block, hr = *res->block;
  ha.data = wa.data();
  hb.data = wb.data();
  const fourcoef va{a.descr, &ha}, vb{b.descr, &hb};
  fourcoef vr{res->descr, &hr};
  __mpz_struct* r = static_cast<__mpz_struct*>(res->block->data);
  if (fits53(abits, bbits, std::min(na, nb))) {
    // every sum an integer a double holds: the loops of double blocks
    std::vector<double> da((size_t)na), db((size_t)nb), acc((size_t)nr, 0.0);
    to_doubles(wa.data(), (size_t)na, da.data());
    to_doubles(wb.data(), (size_t)nb, db.data());
    ha.data = da.data();
    hb.data = db.data();
    hr.data = acc.data();
    zlk_cf_mul2bloc<double*, double*, double*>(ctx, &vr, va, vb, par);
    for (int e = 0; e < nr; ++e) add64(&r[e], (int64_t)acc[(size_t)e]);
    return;
  }
  if (fits64(abits, bbits, std::min(na, nb))) {
    std::vector<int64_t> acc((size_t)nr, 0);
    hr.data = acc.data();
    zlk_cf_mul2bloc<int64_t*, int64_t*, int64_t*>(ctx, &vr, va, vb, par);
    for (int e = 0; e < nr; ++e) add64(&r[e], acc[(size_t)e]);
    return;
  }
  std::vector<__int128> acc((size_t)nr, 0);
  hr.data = acc.data();
  zlk_cf_mul2bloc<int64_t*, int64_t*, __int128*>(ctx, &vr, va, vb, par);
  for (int e = 0; e < nr; ++e) add128(&r[e], acc[(size_t)e]);
}

void cf_mul2bloc_sums128(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b) {
  zlk_cf_mul2bloc<int64_t*, int64_t*, __int128*>(ctx, res, a, b, false);
}
void cf_mul2bloc_sums64(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b) {
  zlk_cf_mul2bloc<int64_t*, int64_t*, int64_t*>(ctx, res, a, b, false);
}
void cf_mul2bloc_sumsdbl(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b) {
  zlk_cf_mul2bloc<double*, double*, double*>(ctx, res, a, b, false);
}
