// The block product of GMP integers by GMP integers into GMP integers, its
// sums kept in machine words while they fit (blocks/intmp_acc.h).
#include <algorithm>
#include "blocks/hcoef_cplxkernels.h"
#include "blocks/hmul2bloc_kernel.h"
#include "blocks/intmp_acc.h"

namespace intmp_acc {
// Each thread gets one workspace that outlives the call, so its buffers can serve the next product
// without locking. The returned reference is for the calling thread alone.
t_work& work() {
  static thread_local t_work w;
  return w;
}
}  // namespace intmp_acc

namespace {
typedef __mpz_struct (*t_mpzelem)[1];
// The cast comes before the multiplication, so the product is formed in 128 bits; multiplying two
// int64_t first could overflow before the sum sees it.
struct t_acc_step {
  void operator()(__int128& r, int64_t a, int64_t b) const { r += (__int128)a * b; }
};
}  // namespace

void intmp_hdalmul2bloc_intmpintmpintmp(void** rdata, int rcount, int* rkind, const void* xdata, int xcount,
                                        const void* xindex, int xcompact, const void* ydata, int ycount,
                                        const void* yindex, int ycompact, const HMulTable* table, int exchanged) {
  using namespace hmul2bloc_detail;
  using namespace intmp_acc;
  const __mpz_struct* x = static_cast<const __mpz_struct*>(xdata);
  const __mpz_struct* y = static_cast<const __mpz_struct*>(ydata);
  // a result element meets at most one pair per row and one per column
  const int64_t meets = std::min(xcount, ycount);
  // Empty operands are tested first, so maxbits runs only on non-empty data. The word path has
  // loops for table widths 0 and 1 only. With 3 by 5 elements, meets is 3: the bound must cover
  // three of the largest products in one sum.
  if (xcount <= 0 || ycount <= 0 || rcount <= 0 || table->width > 1 ||
      !fits128(maxbits(x, xcount), maxbits(y, ycount), meets)) {
    zlk_Hcoef_hdalmul2bloc<t_mpzelem, t_mpzelem, t_mpzelem>(rdata, rcount, rkind, xdata, xcount, xindex, xcompact,
                                                             ydata, ycount, yindex, ycompact, table, exchanged);
    return;
  }
  t_work& w = work();
  w.size(xcount, ycount, rcount);
  to_words(x, xcount, w.a.data());
  to_words(y, ycount, w.b.data());
  const int64_t* a = w.a.data();
  const int64_t* b = w.b.data();
  __int128* acc = w.acc.data();
  t_acc_step step;
  with_positions(xcompact, xindex, [&](auto px) {
    with_positions(ycompact, yindex, [&](auto py) {
      if (table->width == 0) loops<uint16_t>(acc, rcount, a, xcount, px, b, ycount, py, table, exchanged, step);
      else loops<uint32_t>(acc, rcount, a, xcount, px, b, ycount, py, table, exchanged, step);
    });
  });
  __mpz_struct* r = static_cast<__mpz_struct*>(*rdata);
  // The GMP results are touched only here, once per element, after every product has been summed
  // in words.
  for (int e = 0; e < rcount; ++e) add128(&r[e], acc[e]);
}
