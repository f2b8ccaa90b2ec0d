// Sums with Fourier blocks: two blocks (same box, same variables over other
// ranges, other variables), a block and a number, a block and a series
// polynomial. A pair of element kinds the block layer cannot combine is
// refused before anything is built: run-time error 473 "cf_add" and zero.
#include "blocks/fourier/cfadd.h"
#include "blocks/core/blocks.h"
#include <algorithm>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/arith/arith.h"
#include "series/recpoly/recpoly.h"

namespace {


// The element kind of a sum of blocks of kinds a and b built in a block of
// a's kind or of the combined kind, b added into it; -1 when a cell is missing.
int sumkind(int a, int b) {
  int r = a;
  if (a != b) {
    auto comb = coef_kindrec(a).Hcoef_getaddtype[b];
    if (!Hcell_has(comb, coefvtable_default_Hcoef_getmultype)) return -1;
    r = comb((eBHTypeCoef)a, (eBHTypeCoef)b);
    if (r <= 0 || r >= ZLK_COEF_NKIND) return -1;
  }
  if (r != a && !Hcell_has(coef_kindrec(r).Hcoef_affect_indice[a], coefvtable_default_Hcoef_affect_indice)) return -1;
  if (!Hcell_has(coef_kindrec(r).Hcoef_add_indice[b], coefvtable_default_Hcoef_add_indice)) return -1;
  return r;
}

void release(fourcoef& f, int keep) {
  if (!keep) cf_delete(f);
}
coef refuse(fourcoef a, int ka, fourcoef b, int kb) {
  zlk_runerror(473, "cf_add");
  release(a, ka);
  release(b, kb);
  return coef_zero();
}

// x's elements assigned (add: added) to r's elements of their exponent
// vectors; x's variable v is r's variable map[v], r's other variables at
// degree 0 (inside r's box). Runs along x's last variable when it is r's last.
bool merge(fourcoef& r, const fourcoef& x, const std::vector<int>& map, bool add) {
  const fourvardeg *R = r.descr, *X = x.descr;
  const int n = (int)X->count, m = (int)R->count;
  std::vector<int64_t> stride(m);
  int64_t s = 1;
  for (int w = m; w-- > 0;) {
    stride[w] = s;
    s *= (int64_t)R->upper[w] - R->lower[w] + 1;
  }
  std::vector<bool> present(m, false);
  for (int v = 0; v < n; ++v) present[map[v]] = true;
  int64_t base = 0;
  for (int w = 0; w < m; ++w)
    if (!present[w]) base -= (int64_t)R->lower[w] * stride[w];
  const int run = map[n - 1] == m - 1 ? X->upper[n - 1] - X->lower[n - 1] + 1 : 1;
  const bool same = r.block->kind == x.block->kind;
  auto copydata = coef_kindrec(r.block->kind).Hcoef_copydata;
  int32_t* e = fvd_initexpo(X);
  bool ok = true;
  for (int i = 0; ok && i < x.block->count; i += run) {
    int64_t p = base;
    for (int v = 0; v < n; ++v) p += ((int64_t)e[v] - R->lower[map[v]]) * stride[map[v]];
    if (add)
      ok = haddcoef_homog_indice(r.block, (int)p, r.block, (int)p, x.block, i, run);
    else if (same && copydata)
      copydata(r.block, (int)p, x.block, i, run);
    else
      ok = Hbloc_affect_indice(r.block, (int)p, x.block, i, run);
    if (run == 1)
      fvd_incexpo(X, e, (uint32_t)(n - 1));
    else if (n > 1)
      fvd_incexpo(X, e, (uint32_t)(n - 2));
  }
  free(e);
  return ok;
}

// a + b in a new block of kind k over d (taken over), a's variable v at
// position amap[v], b's at bmap[v].
coef sum_into(fourvardeg* d, int k, fourcoef a, int ka, const std::vector<int>& amap, fourcoef b, int kb,
              const std::vector<int>& bmap) {
  fourcoef r = cf_cree_init(k, d);
  bool ok = r.block && merge(r, a, amap, false) && merge(r, b, bmap, true);
  release(a, ka);
  release(b, kb);
  if (!ok) {
    if (r.block) cf_delete(r);
    return coef_zero();
  }
  return cf_value(r);
}

std::vector<int> identity(uint32_t n) {
  std::vector<int> m(n);
  for (uint32_t i = 0; i < n; ++i) m[i] = (int)i;
  return m;
}

coef add_samevardeg(fourcoef a, int ka, fourcoef b, int kb, int k) {
  if (a.block->kind != b.block->kind) {
    const std::vector<int> id = identity(a.descr->count);
    return sum_into(fvd_copy(a.descr), k, a, ka, id, b, kb, id);
  }
  // the consumed operand's block receives the other
  fourcoef r, o;
  int ko;
  if (ka && kb)
    r = cf_copy(a), o = b, ko = 1;
  else if (ka)
    r = b, o = a, ko = 1;
  else
    r = a, o = b, ko = kb;
  const bool ok = haddcoef_homog_indice(r.block, 0, r.block, 0, o.block, 0, r.block->count);
  release(o, ko);
  if (!ok) return cf_delete(r), coef_zero();
  return cf_value(r);
}

coef add_samevar(fourcoef a, int ka, fourcoef b, int kb, int k) {
  fourvardeg* u = fvd_copy(a.descr);
  for (uint32_t i = 0; i < u->count; ++i) {
    u->lower[i] = std::min(a.descr->lower[i], b.descr->lower[i]);
    u->upper[i] = std::max(a.descr->upper[i], b.descr->upper[i]);
  }
  const std::vector<int> id = identity(u->count);
  return sum_into(u, k, a, ka, id, b, kb, id);
}

coef add_diffvar(fourcoef a, int ka, fourcoef b, int kb, int k) {
  const fourvardeg *A = a.descr, *B = b.descr;
  const t_cctx* ctx = t_cctx::getLocalCctx();
  struct t_u {
    t_variable* v;
    int32_t lo, hi;
  };
  std::vector<t_u> u;
  std::vector<int> amap(A->count), bmap(B->count);
  uint32_t i = 0, j = 0;
  while (i < A->count || j < B->count) {
    const int c = i == A->count ? 1 : j == B->count ? -1 : A->var[i] == B->var[j] ? 0 : ctx->compareOrder(A->var[i], B->var[j]);
    if (c == 0) {
      amap[i] = bmap[j] = (int)u.size();
      u.push_back({A->var[i], std::min(A->lower[i], B->lower[j]), std::max(A->upper[i], B->upper[j])});
      ++i, ++j;
    } else if (c < 0) {
      amap[i] = (int)u.size();
      u.push_back({A->var[i], std::min(A->lower[i], 0), std::max(A->upper[i], 0)});
      ++i;
    } else {
      bmap[j] = (int)u.size();
      u.push_back({B->var[j], std::min(B->lower[j], 0), std::max(B->upper[j], 0)});
      ++j;
    }
  }
  fourvardeg* d = fvd_cree((uint32_t)u.size());
  for (size_t w = 0; w < u.size(); ++w) {
    d->var[w] = u[w].v;
    d->lower[w] = u[w].lo;
    d->upper[w] = u[w].hi;
  }
  return sum_into(d, k, a, ka, amap, b, kb, bmap);
}

void drop(coef* c, int keep) {
  if (!keep) coef_setzero(*c);
}

}  // namespace

coef cf_add(fourcoef a, int ka, fourcoef b, int kb) {
  const int k = sumkind(a.block->kind, b.block->kind);
  if (k < 0) return refuse(a, ka, b, kb);
  switch (fvd_cmp(a.descr, b.descr)) {
    case 1: return add_samevardeg(a, ka, b, kb, k);
    case 0: return add_samevar(a, ka, b, kb, k);
    default: return add_diffvar(a, ka, b, kb, k);
  }
}

coef cf_add_cst(fourcoef f, int kf, coef* c, int kc) {
  if (!Hcell_has(coef_kindrec(f.block->kind).Hcoef_add_cst_indice[c->flag], coefvtable_default_Hcoef_add_cst_indice)) {
    zlk_runerror(473, "cf_add");
    release(f, kf);
    if (!kc) annulcoef(c);
    return coef_zero();
  }
  const fourvardeg* d = f.descr;
  bool inside = true;
  for (uint32_t i = 0; i < d->count; ++i) inside = inside && d->lower[i] <= 0 && d->upper[i] >= 0;
  fourcoef r;
  if (inside) {
    r = kf ? cf_copy(f) : f;
  } else {
    fourvardeg* w = fvd_copy(d);
    for (uint32_t i = 0; i < w->count; ++i) {
      w->lower[i] = std::min(w->lower[i], 0);
      w->upper[i] = std::max(w->upper[i], 0);
    }
    r = cf_redim(f, w);
    release(f, kf);
  }
  bool ok = r.block != nullptr;
  if (ok) {
    std::vector<int32_t> zero(r.descr->count, 0);
    ok = Haddbloccst(r.block, fvd_indice(r.descr, zero.data()), c);
  }
  if (!kc) annulcoef(c);
  if (!ok) {
    if (r.block) cf_delete(r);
    return coef_zero();
  }
  return cf_value(r);
}

coef cf_add(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  const coef r = cf_add(coef_cf(*a), ka, coef_cf(*b), kb);
  drop(a, ka);
  drop(b, kb);
  return r;
}

coef cf_add_cfcst(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  const coef r = cf_add_cst(coef_cf(*a), ka, b, kb);
  drop(a, ka);
  drop(b, kb);
  return r;
}
coef cf_add_cstcf(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  const coef r = cf_add_cst(coef_cf(*b), kb, a, ka);
  drop(a, ka);
  drop(b, kb);
  return r;
}

const fourvardeg* cf_poly_descr(t_cctx* ctx, const coef& p, const fourcoef& f) {
  const fourvardeg* d = cf_getvardeg();
  const t_variable* v = cf_polyvar(p);
  if (d && ctx->compareOrder(v, d->var[0]) >= 0 && cf_placeable(p, d)) return d;
  // no usable declaration: the block's own box, when it has every variable
  return cf_placeable(p, f.descr) ? f.descr : nullptr;
}

bool cf_poly2cf(t_cctx* ctx, coef* c, int kc, const fourcoef& f, const char* name, coef* out) {
  const fourvardeg* d = cf_poly_descr(ctx, *c, f);
  if (!d) {
    zlk_runerror(ctx, 473, name);
    if (!kc) annulcoef(c);
    return false;
  }
  *out = kc ? copycoef(*c) : *c;
  drop(c, kc);
  // a copy of the descriptor: the block's own may be freed by the operation
  fourvardeg* own = fvd_copy(d);
  cf_coef2cf(ctx, out, own);
  fvd_delete(own);
  if (out->flag != BH_POLY && out->flag != BH_POLP) return true;
  annulcoef(out);  // refused by the conversion (375)
  return false;
}

namespace {
// Block a plus polynomial b, the polynomial converted; name: the refusing
// routine.
coef add_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par, const char* name) {
  const fourcoef& f = coef_cf(*a);
  const t_variable* v = cf_polyvar(*b);
  // the block is a constant of a polynomial in an earlier variable
  if (ctx->compareOrder(v, f.descr->var[0]) < 0)
    return b->flag == BH_POLY ? Jaddpoly_cst(ctx, b, kb, a, ka, par) : Paddpolpcons(ctx, b, kb, a, ka, par);
  coef local;
  if (!cf_poly2cf(ctx, b, kb, f, name, &local)) {
    if (!ka) annulcoef(a);
    return coef_zero();
  }
  return coef_kindrec(BH_FOURIER).add[local.flag](ctx, a, ka, &local, 0, par);
}
}  // namespace

coef cf_add_polp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  return add_poly(ctx, a, ka, b, kb, par, "cf_add_polp");
}
coef polp_add_cf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) { return cf_add_polp(ctx, b, kb, a, ka, par); }
coef cf_add_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  return add_poly(ctx, a, ka, b, kb, par, "cf_add_poly");
}
coef poly_add_cf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) { return cf_add_poly(ctx, b, kb, a, ka, par); }

coef cf_add_homog(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  zlk_runerror(473, "cf_add_homog");
  if (!ka) annulcoef(a);
  if (!kb) annulcoef(b);
  return coef_zero();
}
