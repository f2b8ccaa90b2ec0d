// The block product of GMP integers by GMP integers into GMP integers, its
// sums kept in machine words while they fit (blocks/homog/intmp_acc.h).
#include <algorithm>
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/homog/hmul2bloc_kernel.h"
#include "blocks/homog/intmp_acc.h"
#include "blocks/homog/hmul_ranks.h"

namespace intmp_acc {
// Each thread reuses one work area, so a second product started on the same thread would overwrite
// the operands and sums of the first.
t_work& work() {
  static thread_local t_work w;
  return w;
}
}  // namespace intmp_acc

namespace {
typedef __mpz_struct (*t_mpzelem)[1];
using intmp_acc::t_sum192;
struct t_acc_step {
  // The cast comes before the multiplication, so the product is formed in 128 bits: 2^40 times
  // 2^40 gives 2^80, which a 64-bit product could not hold.
  void operator()(__int128& r, int64_t a, int64_t b) const { r += (__int128)a * b; }
  // Nothing is widened or checked here; the caller must have bounded the whole sum beforehand.
  void operator()(int64_t& r, int64_t a, int64_t b) const { r += a * b; }
  void operator()(t_sum192& r, __int128 a, __int128 b) const { r.add(a, b); }
  void operator()(__mpz_struct& r, const __mpz_struct& a, const __mpz_struct& b) const { mpz_addmul(&r, &a, &b); }
};
// Adds into acc without clearing it, so what it holds on entry becomes part of the sums. The two
// nested calls turn the compactions into types, giving each combination its own loop nest.
template <class A>
void walk(A* acc, int rcount, const int64_t* x, int xcount, const void* xindex, int xcompact, const int64_t* y,
          int ycount, const void* yindex, int ycompact, const HMulTable* table, int exchanged) {
  using namespace hmul2bloc_detail;
  t_acc_step step;
  with_positions(xcompact, xindex, [&](auto px) {
    with_positions(ycompact, yindex, [&](auto py) {
      // Any width other than 0 is read as 32-bit entries, so wider codes must be turned away
      // before this point.
      if (table->width == 0) loops<uint16_t>(acc, rcount, x, xcount, px, y, ycount, py, table, exchanged, step);
      else loops<uint32_t>(acc, rcount, x, xcount, px, y, ycount, py, table, exchanged, step);
    });
  });
}
}  // namespace

// Passing 0 for exchanged means the table's rows belong to x and its columns to y.
void intmp_hdalmul2bloc_words(__int128* acc, int rcount, const int64_t* x, int xcount, const void* xindex,
                               int xcompact, const int64_t* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table) {
  walk(acc, rcount, x, xcount, xindex, xcompact, y, ycount, yindex, ycompact, table, 0);
}
void intmp_hdalmul2bloc_words(int64_t* acc, int rcount, const int64_t* x, int xcount, const void* xindex,
                               int xcompact, const int64_t* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table) {
  walk(acc, rcount, x, xcount, xindex, xcompact, y, ycount, yindex, ycompact, table, 0);
}

void intmp_hdalmul2bloc_words(double* acc, int rcount, const double* x, int xcount, const void* xindex,
                               int xcompact, const double* y, int ycount, const void* yindex, int ycompact,
                               const HMulTable* table) {
  // The template takes the address of the array pointer, hence the local copy; it ignores the kind
  // pointer, so null will do.
  void* r = acc;
  // Doubles go through the template rather than walk because its default step is the one loops
  // tests for before it takes dense rows two at a time.
  zlk_Hcoef_hdalmul2bloc<double*, double*, double*>(&r, rcount, nullptr, x, xcount, xindex, xcompact, y, ycount,
                                                     yindex, ycompact, table, 0);
}

void intmp_hdalmul2bloc_intmpintmpintmp(void** rdata, int rcount, int* rkind, const void* xdata, int xcount,
                                        const void* xindex, int xcompact, const void* ydata, int ycount,
                                        const void* yindex, int ycompact, const HMulTable* table, int exchanged) {
  using namespace hmul2bloc_detail;
  using namespace intmp_acc;
  const __mpz_struct* x = static_cast<const __mpz_struct*>(xdata);
  const __mpz_struct* y = static_cast<const __mpz_struct*>(ydata);
  // a result element meets at most one pair per row and one per column
  const int64_t meets = std::min(xcount, ycount);
  // Empty blocks, unknown widths and sums that might pass 128 bits take the GMP kernel, which also
  // raises the error for a bad width. The counts are tested first, so maxbits only sees non-empty
  // arrays. For 3 by 5 elements meets is 3, the most products one sum can receive.
  if (xcount <= 0 || ycount <= 0 || rcount <= 0 || table->width > 1 ||
      !fits128(maxbits(x, xcount), maxbits(y, ycount), meets)) {
    zlk_Hcoef_hdalmul2bloc<t_mpzelem, t_mpzelem, t_mpzelem>(rdata, rcount, rkind, xdata, xcount, xindex, xcompact,
                                                             ydata, ycount, yindex, ycompact, table, exchanged);
    return;
  }
  t_work& w = work();
  w.size(xcount, ycount, rcount);
  // Converting each element once lets the loops work on plain words; the index arrays still apply,
  // since the order of the elements is unchanged.
  to_words(x, xcount, w.a.data());
  to_words(y, ycount, w.b.data());
  __mpz_struct* r = static_cast<__mpz_struct*>(*rdata);
  const int abits = maxbits(x, xcount), bbits = maxbits(y, ycount);
  // The bound has to cover the whole sum and not just one product: three products just under 2^62
  // each fit a signed word, yet together they pass 2^63.
  if (fits64(abits, bbits, meets)) {
    // the 128-bit sums' room holds the words' sums
    int64_t* acc = reinterpret_cast<int64_t*>(w.acc.data());
    walk(acc, rcount, w.a.data(), xcount, xindex, xcompact, w.b.data(), ycount, yindex, ycompact, table, exchanged);
    // GMP is touched once per result element instead of once per pair, and the sum goes on top of
    // the value already in r, as in the direct kernel.
    for (int e = 0; e < rcount; ++e) add64(&r[e], acc[e]);
    return;
  }
  __int128* acc = w.acc.data();
  walk(acc, rcount, w.a.data(), xcount, xindex, xcompact, w.b.data(), ycount, yindex, ycompact, table, exchanged);
  for (int e = 0; e < rcount; ++e) add128(&r[e], acc[e]);
}

// (the doubles' instance, by the processor's vectors: blocks/homog/hmul_ranks.cpp)
void hranks_mul(__int128* r, const t_hranks& k, const int64_t* x, int p, const int64_t* y, int q, bool zeros) {
  t_acc_step step;
  k.mul(r, x, p, y, q, step, zeros);
}
void hranks_mul(int64_t* r, const t_hranks& k, const int64_t* x, int p, const int64_t* y, int q, bool zeros) {
  t_acc_step step;
  k.mul(r, x, p, y, q, step, zeros);
}
// The factors are 128-bit words here, so the step hands both to the accumulator instead of
// multiplying them itself.
void hranks_mul(t_sum192* r, const t_hranks& k, const __int128* x, int p, const __int128* y, int q, bool zeros) {
  t_acc_step step;
  k.mul(r, x, p, y, q, step, zeros);
}
void hdalgrid_mul(t_sum192* r, const __int128* x, int u1, int v1, const __int128* y, int u2, int v2) {
  t_acc_step step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, true);
}
void hdalgrid_mul(__int128* r, const int64_t* x, int u1, int v1, const int64_t* y, int u2, int v2) {
  t_acc_step step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, true);
}
// The sums stay in 64 bits with no check, so this overload suits only operands whose full sums are
// known to fit.
void hdalgrid_mul(int64_t* r, const int64_t* x, int u1, int v1, const int64_t* y, int u2, int v2) {
  t_acc_step step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, true);
}
// mpz_addmul grows the result as needed, so no bound on the operands is required, but the elements
// of r must be initialised GMP integers.
void hdalgrid_mul(__mpz_struct* r, const __mpz_struct* x, int u1, int v1, const __mpz_struct* y, int u2, int v2) {
  t_acc_step step;
  t_hdalgrid::mul(r, x, u1, v1, y, u2, v2, step, false);
}
