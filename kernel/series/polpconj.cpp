// Complex conjugation of dense recursive polynomials.
#include <utility>
#include <vector>
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/couple.h"
#include "runtime/variable.h"
#include "series/ordoncoef.h"
#include "series/polparith.h"
#include "series/polplein.h"
#include "series/polytask.h"

namespace {

// Cells [i0, i1] conjugated in place, each job on a private context.
struct t_polpconj_job : public t_polytask<t_polpconj_job> {
  coef* cells;
  int i0, i1;
  explicit t_polpconj_job(t_cctx* parent) : t_polytask<t_polpconj_job>(parent) {}
  void runcctx(t_cctx* c) {
    for (int i = i0; i <= i1; ++i)
      if (!zlk_iszero(cells[i])) cells[i] = donne_conjugue(c, cells[i], 0);
  }
};

void conj_cells(t_cctx* ctx, polplein& p, bool par) {
  const int n = p.getlen();
  if (!par || n < 2) {
    t_polpconj_job j(ctx);
    j.cells = p.cells, j.i0 = 0, j.i1 = n - 1;
    j.runcctx(ctx);
    return;
  }
  const int N = std::min(n, 4 * zlk_polytask_workers());
  std::vector<t_polpconj_job> jobs;
  jobs.reserve((size_t)N);
  for (int r = 0; r < N; ++r) {
    jobs.emplace_back(ctx);
    t_polpconj_job& j = jobs.back();
    // Contiguous ranges that cover every cell once: n = 10 and N = 4 give 0-1, 2-4, 5-6 and 7-9. N
    // never exceeds n, so no range is empty, and the 64-bit product cannot overflow.
    j.cells = p.cells, j.i0 = (int)((int64_t)n * r / N), j.i1 = (int)((int64_t)n * (r + 1) / N) - 1;
  }
  t_polygroup group(true);
  // Jobs are added only once the vector is full, so no later growth can move one.
  for (auto& j : jobs) group.add(j);
  group.finish();
}

}  // namespace

coef polplein_conj(t_cctx* ctx, coef* c, int keep) {
  coef r = keep ? copycoef(*c) : *c;
  // The cells now belong to r; zeroing *c keeps the caller from holding them too.
  if (!keep) coef_setzero(*c);
  polplein& p = coef2polp(r);
  t_variable* x = p.var;
  const bool par = p.getlen() > 1 && p.totalterm >= 1000 && ctx->couldbeparallel();
  if (x->getconj() || x->gettype() != t_variable::ekind_angular) {
    p.var = donne_conjugue_variable(x);
  } else {
    // x^k becomes x^-k: the cells run the other way
    for (int i = 0, j = p.getlen() - 1; i < j; ++i, --j) std::swap(p.cells[i], p.cells[j]);
    // The old minimum is saved because the next line overwrites it: degrees -1 to 3 become -3 to
    // 1, and the cell of degree 3, now first, stands for -3.
    const int lo = p.degreemin;
    p.degreemin = -p.degreemax;
    p.degreemax = -lo;
  }
  conj_cells(ctx, p, par);
  // a partner may sit elsewhere in the order
  return p.var != x ? ordoncoef(ctx, r) : r;
}
