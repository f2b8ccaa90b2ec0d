// The bounds of the arguments that size a word's work (an order, a degree, a
// count of steps), as the table of words gives them: checked on the evaluated
// arguments before the handler starts, so that no argument makes a statement
// run for minutes or take the machine's memory before it is refused.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include "coef/coefvtable.h"
#include "language/interp/tree_args.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "treeabs_kinds.h"

namespace {

struct t_sizerow {
  etreeabs kind;
  const char* word;
  int place;  // from 0; -1: every number among the arguments
  long long bound;
};

const t_sizerow s_rows[] = {
#define ZLK_WORD_SIZE(KIND, WORD, PLACE, BOUND) {KIND, WORD, PLACE, BOUND},
#include "words_sizes.inc"
};

// The rows in the order of their kinds, and for each kind the place of its
// first row (-1: none), so that a call finds its rows, most often none, in
// one read. Never freed: a stop signal ends the process through exit from
// another thread while a statement may still be reading them.
struct t_sizerows {
  std::vector<t_sizerow> sorted;
  std::vector<int32_t> first;
};
constexpr int32_t FIRST_KIND = et_lpara_int;
constexpr int32_t LAST_KIND = et_last_kind;

const t_sizerows& rows() {
  static const t_sizerows* made = [] {
    auto* r = new t_sizerows{std::vector<t_sizerow>(std::begin(s_rows), std::end(s_rows)),
                             std::vector<int32_t>(size_t(LAST_KIND - FIRST_KIND) + 1, -1)};
    std::stable_sort(r->sorted.begin(), r->sorted.end(),
                     [](const t_sizerow& a, const t_sizerow& b) { return a.kind < b.kind; });
    for (size_t i = r->sorted.size(); i-- > 0;) r->first[r->sorted[i].kind - FIRST_KIND] = (int32_t)i;
    return r;
  }();
  return *made;
}

// The real value of a number slot; false for a slot that holds no real number.
bool realof(absrun_enum tag, const absrun_data& v, double& x) {
  switch (tag) {
    case kr_entier: x = v.i; return true;
    case kr_entierlong: x = (double)v.l; return true;
    case kr_double: x = v.d; return true;
    case kr_coef:
    case kr_nd_coef:
      if (!coef_rec(v.c).isreal(&v.c)) return false;
      x = coef2dbl(v.c);
      return true;
    case kr_opaque:
    case kr_nd_opaque:
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      // a value, or a name's
      const t_idcommon* o = tag == kr_opaque || tag == kr_nd_opaque ? v.obj : v.elt ? v.elt->getidc() : nullptr;
      if (!o || !o->Visreal()) return false;
      x = o->Vgetdbl();
      return true;
    }
    default: return false;
  }
}

// The rows of a kind that has some, from its first; apart from the test of
// the kind, so that the kinds without rows, nearly every node, return before
// the frame the loop needs is made.
__attribute__((noinline)) bool rows_ok(t_cctx* cctx, const std::vector<t_sizerow>& r, int32_t first, int32_t kind,
                                       const absrun_enum* tag, const absrun_data* value, int n) {
  for (auto at = r.begin() + first; at != r.end() && at->kind == kind; ++at)
    for (int k = at->place < 0 ? 0 : at->place; k < n && (at->place < 0 || k == at->place); ++k) {
      double x;
      if (realof(tag[k], value[k], x) && std::fabs(x) > (double)at->bound) {
        zlk_runerror(cctx, 1609, at->word, k + 1, x, at->bound);
        return false;
      }
    }
  return true;
}

// The rows once made, read by every node with one load: the function-local
// static's guard and the call that may make them stay out of the check's own
// frame, whose every call is then a tail call.
std::atomic<const t_sizerows*> s_made{nullptr};

bool sizesok_first(t_cctx* cctx, const treeabs* node, const absrun_enum* tag, const absrun_data* value, int n);

}  // namespace

bool tree_cmd_sizesok(t_cctx* cctx, const treeabs* node, const absrun_enum* tag, const absrun_data* value, int n) {
  const t_sizerows* t = s_made.load(std::memory_order_acquire);
  if (!t) return sizesok_first(cctx, node, tag, value, n);
  const int32_t kind = node->kind;
  if (kind < FIRST_KIND || kind > LAST_KIND) return true;
  const int32_t first = t->first[kind - FIRST_KIND];
  return first < 0 || rows_ok(cctx, t->sorted, first, kind, tag, value, n);
}

namespace {
__attribute__((noinline)) bool sizesok_first(t_cctx* cctx, const treeabs* node, const absrun_enum* tag,
                                             const absrun_data* value, int n) {
  s_made.store(&rows(), std::memory_order_release);
  return tree_cmd_sizesok(cctx, node, tag, value, n);
}
}  // namespace
