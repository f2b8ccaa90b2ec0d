// The Fourier-block product of GMP integers by GMP integers: the same loop
// nests over the factors read as machine words and 128-bit sums, added to the
// result once per element (blocks/intmp_acc.h); larger factors take the
// kernel of GMP integers.
#include <gmp.h>
#include <algorithm>
#include <cstdint>
#include <vector>
// the element step of the word kernels, seen by the templates below
static inline void fminc(__int128& r, const int64_t& a, const int64_t& b) { r += (__int128)a * b; }
static inline void fminc(int64_t& r, const int64_t& a, const int64_t& b) { r += a * b; }
#include "blocks/cfmul.h"
#include "blocks/cfmul_kernel.h"
#include "blocks/intmp_acc.h"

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
