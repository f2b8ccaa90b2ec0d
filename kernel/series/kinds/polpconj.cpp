// Complex conjugation of dense recursive polynomials, and the real and
// imaginary parts of both recursive forms through their conjugates.
#include <utility>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/ordoncoef.h"
#include "series/arith/polparith.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polytask.h"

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
    j.cells = p.cells, j.i0 = (int)((int64_t)n * r / N), j.i1 = (int)((int64_t)n * (r + 1) / N) - 1;
  }
  t_polygroup group(true);
  for (auto& j : jobs) group.add(j);
  group.finish();
}

}  // namespace

coef polplein_conj(t_cctx* ctx, coef* c, int keep) {
  coef r = keep ? copycoef(*c) : *c;
  if (!keep) coef_setzero(*c);
  polplein& p = coef2polp(r);
  t_variable* x = p.var;
  const bool par = p.getlen() > 1 && p.totalterm >= 1000 && ctx->couldbeparallel();
  if (x->getconj() || x->gettype() != t_variable::ekind_angular) {
    p.var = donne_conjugue_variable(x);
  } else {
    // x^k becomes x^-k: the cells run the other way
    for (int i = 0, j = p.getlen() - 1; i < j; ++i, --j) std::swap(p.cells[i], p.cells[j]);
    const int lo = p.degreemin;
    p.degreemin = -p.degreemax;
    p.degreemax = -lo;
  }
  conj_cells(ctx, p, par);
  // a partner may sit elsewhere in the order
  return p.var != x ? ordoncoef(ctx, r) : r;
}

// Real and imaginary parts of a series through its conjugate c (variables
// replaced by their declared conjugates): (x + c)/2 and (-i/2)x + (i/2)c, the
// factors being numbers of the current numeric mode (exact 1/2 in the exact
// modes).
coef pol_real_coef(t_cctx* ctx, coef* x, int keep) {
  coef c = ordoncoef(ctx, donne_conjugue(ctx, *x, 1));
  coef s = zlk_addcoef(*x, keep, c, 0);
  if (!keep) coef_setzero(*x);
  return zlk_mulcoef(s, 0, coef_creenumden_init(1, 2), 0);
}
coef pol_imag_coef(t_cctx* ctx, coef* x, int keep) {
  coef p1 = zlk_mulcoef(*x, 1, coef_creenumdencplx_init(0, 1, -1, 2), 0);
  coef c = ordoncoef(ctx, donne_conjugue(ctx, *x, keep));
  if (!keep) coef_setzero(*x);
  coef p2 = zlk_mulcoef(c, 0, coef_creenumdencplx_init(0, 1, 1, 2), 0);
  return addcoef(p1, p2);
}
