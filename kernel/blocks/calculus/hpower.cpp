// Real powers and exponentials of values holding blocks. The recurrences run
// on the dense recursive form, where the homogeneous variables lead and the
// truncation of VHOMOG stands for one group of all of them; a product by 1
// under that truncation then drops what the coefficients of the lower powers
// carried past the total degree, and the result goes back into blocks.
#include "blocks/calculus/calculus.h"
#include <algorithm>
#include <climits>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hmul.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "series/powers/powers.h"
#include "series/trunc/trunc.h"

namespace {

coef blocks_dense_truncated(coef s, coef (*f)(t_cctx*, const coef&, const void*), const void* arg) {
  t_cctx* caller = t_cctx::getLocalCctx();
  const bool dal = zlk_coef_treeholds(s, BH_HDAL);
  t_cctx priv;
  priv.pushLocalCctx(caller);
  priv.setMode(ZLK_MODE_POLP);
  t_variable* v = nullptr;
  troncature* t0 = priv.getTronc();
  troncature* t1 = nullptr;
  if (Homogistronc(&priv, &v)) {
    t1 = HtroncHomog2Var(t0, v);
    usetronc(&priv, t1);
  }
  // every block part expanded: no block is left to keep the homogeneous
  // variables at the last ranks
  HDALinv(&s);
  if (!zlk_errorflag()) changcoef_plein(&s);
  zlk_reorder_truncated_first(&priv);
  coef r = coef_zero();
  if (!zlk_errorflag()) {
    coef b = ordoncoef(&priv, s);
    s = coef_zero();
    int keep = 0;
    mode_convert(&priv, &b, 0, 0, &keep);
    r = f(&priv, b, arg);
    annulcoef(&b);
    if (t1 && !zlk_errorflag()) r = zlk_mulcoef(&priv, r, 0, *priv.get1(), 1);
  }
  annulcoef(&s);
  if (t1) {
    usetronc(&priv, t0);
    annultronc(t1);
  }
  priv.popLocalCctx();
  if (zlk_errorflag()) {
    annulcoef(&r);
    return coef_zero();
  }
  r = ordoncoef(caller, r);
  int keep = 0;
  mode_convert(caller, &r, 0, 0, &keep);
  zlk_homog_coef(&r);
  if (dal && !zlk_errorflag()) homog2HDAL(caller, &r);
  return r;
}

// The highest total degree of the homogeneous blocks in c.
int64_t blocks_degree(const coef& c) {
  if (c.flag == BH_HOMOG) return Hpoly_getdegreemax(coef_hpoly(c));
  int64_t d = 0;
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) d = std::max(d, blocks_degree(t->c));
  } else if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int k = p.degreemin; p.cells && k <= p.degreemax; ++k) d = std::max(d, blocks_degree(*p.getcoef(k)));
  }
  return d;
}

// x^n holds blocks of degree n times x's: the exponent table of that degree,
// and the product table of the squarings' last product (the largest they
// make), are sized before the squarings build the lower ones (which for
// (a+b)^2999 took half a minute before the refusal).
bool blocks_power_fit(const coef& x, unsigned int n) {
  const int64_t base = blocks_degree(x), d = base * (int64_t)n;
  if (d <= 0) return true;
  if (d > INT32_MAX) {
    zlk_runerror(219, INT32_MAX);
    return false;
  }
  const int count = g_homoginfo.size((int)d);
  if (count < 0) return false;
  const uint64_t width = (uint64_t)t_homoginfo::get_size_storage((int)d);
  if (!g_homoginfo.Hgettabexpb((int)d) &&
      !zlk_requestok(zlk_requestsum(zlk_requestbytes(zlk_requestbytes((uint64_t)count, (uint64_t)g_homoginfo.nvar()), width),
                                    zlk_requestbytes((uint64_t)count, sizeof(void*)))))
    return false;
  // the last product: x^top times the rest, or the square of x^(n/2)
  unsigned int top = 1;
  while (top <= n / 2) top *= 2;
  const int64_t i = base * (int64_t)(n == top ? top / 2 : n - top), j = d - i;
  const int rows = g_homoginfo.size((int)i), cols = g_homoginfo.size((int)j);
  if (rows < 0 || cols < 0) return false;
  const uint64_t entry = count > 65534 ? 4 : 2;
  return zlk_requestok(zlk_requestsum(zlk_requestbytes(zlk_requestbytes((uint64_t)rows, (uint64_t)cols), entry),
                                      zlk_requestbytes((uint64_t)rows, sizeof(void*))));
}

// A product of Fourier blocks keeps the degrees of their boxes' hull.
void blocks_keptranges(const coef& leaf, const std::function<void(const t_variable*, int64_t, int64_t)>& each) {
  if (leaf.flag != BH_FOURIER) return;
  const fourvardeg* d = coef_cf(leaf).descr;
  for (uint32_t i = 0; d && i < d->count; ++i) each(d->var[i], d->lower[i], d->upper[i]);
}

// exp of a block value is the exponential of series
void exp_own(t_coef_vtable& r) { r.exp = exponentiel_coef; }
}  // namespace

void hpower_register() {
  zlk_serie_setdensetruncated_blocks(blocks_dense_truncated);
  zlk_serie_setpower_blocksfit(blocks_power_fit);
  zlk_power_setkeptranges(blocks_keptranges);
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = exp_own});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = exp_own});
}
