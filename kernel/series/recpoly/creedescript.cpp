// The descriptor walk of the sparse recursive polynomials: every level adds
// its variable, every number at the bottom counts one term, and each
// polynomial keeps the count of the terms below it.
#include <algorithm>
#include <atomic>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/descript.h"
#include "series/recpoly/polynome.h"

namespace {

// The walk goes parallel when this many terms are counted on entry, or when
// the first two levels hold this many nodes (the levels below hold at least
// as many): a product made by the workers is spread over their memory, and
// one thread walking it waits on a node at a time. Two levels are counted
// only where more lie below them; a series of two levels is walked here
// until it has met that many nodes, so that the many small series of a
// computation are walked once, not counted before.
constexpr uint32_t kParallelAfter = 10000;
constexpr uint32_t kParallelNodes = 1024;

// The nodes of the first two levels of p, counted up to most.
uint32_t two_levels(const polynome& p, uint32_t most) {
  uint32_t n = 0;
  for (const terme* t = p.getrootterm(); t && n < most; t = t->next) {
    ++n;
    if (t->c.flag == BH_POLY)
      for (const terme* u = coef2poly(t->c).getrootterm(); u && n < most; u = u->next) ++n;
  }
  return n;
}

// Whether the first term's coefficient holds lists below its own.
bool deep(const polynome& p) {
  const terme* t = p.getrootterm();
  if (!t || t->c.flag != BH_POLY) return false;
  const terme* u = coef2poly(t->c).getrootterm();
  return u && u->c.flag == BH_POLY;
}

void walk_coef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count) {
  coef_rec(*c).creedescript(ctx, c, p, q, count, 0);
}

}  // namespace

void polynome_creedescript(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int parallel) {
  polynome& poly = coef2poly(*c);
  const int32_t start = *count;
  list_variable* node = descript_walk_insertvar(*ctx, p, poly.getvar());
  list_variable** after = &node->next;
  terme* first = poly.getrootterm();
  bool spread = false;
  if (parallel && (uint32_t)start > kParallelAfter) {
    spread = true;
  } else if (parallel && deep(poly)) {
    spread = two_levels(poly, kParallelNodes) >= kParallelNodes;
  } else if (parallel) {
    // the nodes of the first level and the numbers below them
    for (uint32_t met = 0; first && met < kParallelNodes; first = first->next) {
      const int32_t before = *count;
      const bool list = first->c.flag == BH_POLY;
      walk_coef(ctx, &first->c, after, q, count);
      met += 1 + (list ? (uint32_t)(*count - before) : 0);
    }
    // A rest of fewer terms than two a processor stays here: the walk of a
    // few terms is shorter than the helpers' wake-up, and a term taken by a
    // helper that woke late holds the join (a product of Fourier blocks
    // walked its last twelve terms three times slower on eight workers).
    uint32_t rest = 0;
    const uint32_t least = 2 * (uint32_t)std::max(zlk_get_gcpu(), 1);
    for (const terme* t = first; t && rest < least; t = t->next) ++rest;
    spread = rest >= least;
  }
  if (spread && first && first->next) {
    std::atomic<int32_t> shared{0};
    std::vector<terme*> terms;
    for (terme* t = first; t; t = t->next) terms.push_back(t);
    auto body = [&](int i, t_cctx* local_ctx) {
      int32_t local = 0;
      walk_coef(local_ctx, &terms[(size_t)i]->c, after, q, &local);
      shared.fetch_add(local, std::memory_order_relaxed);
      return true;
    };
    t_descript_walk_pause pause;
    parallel_loop_for_fast3(*ctx, 0, (int)terms.size() - 1, body);
    *count += shared.load();
  } else {
    for (terme* t = first; t; t = t->next) walk_coef(ctx, &t->c, after, q, count);
  }
  poly.settotalterm((uint32_t)(*count - start));
}

// Statistics of a sparse polynomial: its term nodes and what they hold.
void polynome_statcoef(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) {
    *bytes += (t_statcount)sizeof(terme);
    statcoef(t->c, n1, n2, n3, bytes);
  }
}

// The variable's own level gives its stored range; below, a non-zero term
// without the variable holds it with the power 0.
bool polynome_puisminmax(t_cctx* ctx, coef const* c, t_variable const* x, int& lo, int& hi) {
  const polynome& p = coef2poly(*c);
  if (p.getvar() == x) {
    lo = std::min(lo, p.getrootterm()->deg);
    hi = std::max(hi, p.getsafedegreemax());
    return true;
  }
  bool found = false;
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    if (coef_rec(t->c).puisminmax(ctx, &t->c, x, lo, hi)) {
      found = true;
    } else if (!zlk_iszero(t->c)) {
      lo = std::min(lo, 0);
      hi = std::max(hi, 0);
    }
  }
  return found;
}
