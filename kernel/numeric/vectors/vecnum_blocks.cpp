// Compiled without errno for the mathematical functions (kernel/CMakeLists.txt):
// the roots below then vectorise; nothing in the kernel reads errno after them.
#include "numeric/vectors/vecnum_blocks.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"

namespace {
struct t_blockbody : VELTA_info {
  void (*f)(void*, uint64_t, uint64_t);
  void* data;
  t_blockbody(void (*g)(void*, uint64_t, uint64_t), void* d) : f(g), data(d) {}
  void run(uint64_t first, uint64_t last) {
    if (first <= last) f(data, first, last + 1);
  }
};

// f over [0, n) in pieces of grain, on the workers when parallel and the
// calling thread's context allows it. A piece is long enough to be timed on
// its own: the caller measures the first one alone, so that a costly function
// (a sine, an exponential) has the workers from its second piece on, and not
// only after the caller alone has done a share of the whole.
void pieces(uint64_t n, uint64_t grain, bool parallel, void (*f)(void*, uint64_t, uint64_t), void* data) {
  if (parallel && n > grain) {
    t_cctx* c = t_cctx::getLocalCctx();
    if (c && c->couldbeparallel()) {
      t_blockbody body(f, data);
      const uint64_t count = (n + grain - 1) / grain;
      VELTA_loop_for_rangedyn<VELTADispatcherLocal, uint64_t, t_blockbody>(grain, 0, n - 1, body,
                                                                             (int)std::min<uint64_t>(count, INT32_MAX));
      return;
    }
  }
  if (n) f(data, 0, n);
}
}  // namespace

void zlk_vecnum_blocks(uint64_t n, void (*f)(void*, uint64_t, uint64_t), void* data) {
  pieces(n, ZLK_VECNUM_BLOCK, n >= ZLK_VECNUM_PARMIN, f, data);
}

void zlk_vecnum_sqrt_dbl(double* out, const double* in, uint64_t n) {
  auto block = [out, in](uint64_t b, uint64_t e) {
    for (uint64_t i = b; i < e; ++i) out[i] = std::sqrt(in[i]);
  };
  // bound by memory: over the workers only in place, where no page is new
  if (out == in)
    zlk_vecnum_blocks(n, block);
  else
    block(0, n);
}

double zlk_vecnum_sum_dbl(const double* x, uint64_t n) {
  // Each addition waits for the one before (their order fixes the roundings),
  // so the loop runs at the adder's latency as long as no load stalls it: the
  // elements 4 KB ahead are asked for early, which ordinary pages (whose
  // boundaries stop the processor's own fetching ahead) need most.
  constexpr uint64_t ahead = 512;
  double s = 0;
  uint64_t i = 0;
  for (; i + ahead + 8 <= n; i += 8) {
    __builtin_prefetch(x + i + ahead);
    s += x[i];
    s += x[i + 1];
    s += x[i + 2];
    s += x[i + 3];
    s += x[i + 4];
    s += x[i + 5];
    s += x[i + 6];
    s += x[i + 7];
  }
  for (; i < n; ++i) s += x[i];
  return s;
}
