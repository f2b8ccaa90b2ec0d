// Products with Fourier blocks: the dispatch by the other operand's kind, the
// product by a number, and the product of two blocks over the same variables
// through the registry of block-product kernels. A product the block layer
// has no kernel for is computed in the pair's product kind when both blocks
// convert to it, else refused (run-time error 473, the double NaN).
#include "blocks/fourier/cfmul.h"
#include "blocks/core/blocks.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/fourier/cfmul_leaves.h"
#include "blocks/fourier/cfmul_kernel.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hterme.h"
#include "blocks/core/kindtriple_table.h"
#include "coef/coefutil.h"
#include "numbers/mp/mp.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"

std::atomic<long> g_zlk_cf_sparse_terms{0};

namespace {
// [first element kind][second][result]
t_kindtriple_table<t_cfmul2bloc_fn> s_cfmul2bloc_table;
bool kind_ok(int k) { return t_kindtriple_table<t_cfmul2bloc_fn>::kind_ok(k); }
coef nan_coef() { return doublcoef(NAN); }
void drop(coef* c, int keep) {
  if (!keep) coef_setzero(*c);
}
}  // namespace

void cf_mul2bloc_init() { s_cfmul2bloc_table.clear(); }
void cfmul2bloc_register(int a, int b, int r, t_cfmul2bloc_fn kernel) {
  if (!kind_ok(a) || !kind_ok(b) || !kind_ok(r))
    zlk_iceerror(1112, "cfmul2bloc_register", a, b, r);
  s_cfmul2bloc_table.set(a, b, r, kernel);
}
t_cfmul2bloc_fn cfmul2bloc_get(int a, int b, int r) { return s_cfmul2bloc_table.get(a, b, r); }

template <int KR>
void zlk_cf_init_overload_reel() {
  typedef t_hcoef_elem<KR> P;
  cfmul2bloc_register(KR, KR, KR, zlk_cf_mul2bloc<P, P, P>);
}
// The complex kind with itself and its real kind first: the dispatch puts
// the smaller kind first, and KR < KZ.
template <int KZ, int KR>
void zlk_cf_init_overload_cplx() {
  typedef t_hcoef_elem<KZ> Z;
  typedef t_hcoef_elem<KR> R;
  cfmul2bloc_register(KZ, KZ, KZ, zlk_cf_mul2bloc<Z, Z, Z>);
  cfmul2bloc_register(KR, KZ, KZ, zlk_cf_mul2bloc<R, Z, Z>);
}

namespace {
template <int A, int B, int R>
void mixed() {
  cfmul2bloc_register(A, B, R, zlk_cf_mul2bloc<t_hcoef_elem<A>, t_hcoef_elem<B>, t_hcoef_elem<R>>);
}
}  // namespace

void cf_mul2bloc_numbercells(int a) {
  if (!coefkind_numberpair(
          a, []<int K, int Z>() { zlk_cf_init_overload_reel<K>(); },
          []<int Z, int K>() { zlk_cf_init_overload_cplx<Z, K>(); }))
    return;
  switch (a) {
    case BH_INTMP:
      cfmul2bloc_register(BH_INTMP, BH_INTMP, BH_INTMP, cf_mul2bloc_intmp);
      break;
    case BH_RATMP:
      // over a common denominator per block, reduced once per element
      cfmul2bloc_register(BH_RATMP, BH_RATMP, BH_RATMP, cf_mul2bloc_ratmp);
      cfmul2bloc_register(BH_RATMP, BH_INTMP, BH_RATMP, cf_mul2bloc_ratmp);
      cfmul2bloc_register(BH_INTMP, BH_RATMP, BH_RATMP, cf_mul2bloc_ratmp);
      break;
    case BH_ZRATMP:
      mixed<BH_ZRATMP, BH_INTMP, BH_ZRATMP>();
      mixed<BH_INTMP, BH_ZRATMP, BH_ZRATMP>();
      mixed<BH_ZRATMP, BH_ZINTMP, BH_ZRATMP>();
      mixed<BH_ZINTMP, BH_ZRATMP, BH_ZRATMP>();
      break;
    default: break;
  }
}

namespace {

// The block layer's product kind of a pair, -1 without one.
int prodkind(int a, int b) {
  auto prod = coef_kindrec(a).Hcoef_getmultype[b];
  if (!Hcell_has(prod, coefvtable_default_Hcoef_getmultype)) return -1;
  const int r = prod((eBHTypeCoef)a, (eBHTypeCoef)b);
  return kind_ok(r) && r > 0 ? r : -1;
}
// Whether blocks of kind k convert to kind r.
bool converts(int k, int r) {
  return k == r || Hcell_has(coef_kindrec(k).Hcoef_convert[r], coefvtable_default_Hcoef_convert);
}

}  // namespace

namespace {
// The product of two blocks over the same variables, a and b only read. What
// it makes goes with an unwinding (error 436): the widened copies, the box,
// the block half filled.
coef samevar_product(t_cctx* ctx, const fourcoef& a, const fourcoef& b, int par) {
  if (a.block && b.block && fvd_cmp(a.descr, b.descr) == 1) {
    // blocks holding few numbers for their box: the recursive product
    const coef ca = cf_coef(a), cb = cf_coef(b);
    coef r;
    if (cf_leaves_mul(ctx, &r, ca, a.block == b.block ? ca : cb, par != 0)) return r;
  }
  const bool swap = b.block->kind < a.block->kind;
  const fourcoef &p = swap ? b : a, &q = swap ? a : b;
  const int r = prodkind(p.block->kind, q.block->kind);
  t_cfmul2bloc_fn kernel = r > 0 ? cfmul2bloc_get(p.block->kind, q.block->kind, r) : nullptr;
  // no kernel for the pair: both blocks in the product kind
  fourcoef pc{}, qc{}, res{};
  const bool widen = !kernel && r > 0 && cfmul2bloc_get(r, r, r) && converts(p.block->kind, r) &&
                     converts(q.block->kind, r);
  coef out;
  try {
    if (widen) {
      pc = cf_copy(p);
      qc = cf_copy(q);
      if (changtype_coef(pc.block, r) && changtype_coef(qc.block, r)) kernel = cfmul2bloc_get(r, r, r);
    }
    if (!kernel) {
      zlk_runerror(473, "cf_mul_samevar");
      out = nan_coef();
    } else {
      fourvardeg* d = fvd_copy(p.descr);
      for (uint32_t i = 0; i < d->count; ++i) {
        d->lower[i] = std::min(p.descr->lower[i], q.descr->lower[i]);
        d->upper[i] = std::max(p.descr->upper[i], q.descr->upper[i]);
      }
      res = cf_cree_init(r, d);
      if (!res.block) {
        out = nan_coef();
      } else {
        kernel(ctx, &res, widen ? pc : p, widen ? qc : q, par != 0);
        out = cf_value(res);
      }
    }
  } catch (...) {
    cf_delete(res);
    cf_delete(pc);
    cf_delete(qc);
    throw;
  }
  if (widen) {
    cf_delete(pc);
    cf_delete(qc);
  }
  return out;
}
}  // namespace

coef cf_mul_samevar(t_cctx* ctx, fourcoef a, int ka, fourcoef b, int kb, int par) {
  coef out;
  try {
    out = samevar_product(ctx, a, b, par);
  } catch (...) {
    // the operands handed over are the product's, also when it unwinds
    if (!ka) cf_delete(a);
    if (!kb) cf_delete(b);
    throw;
  }
  if (!ka) cf_delete(a);
  if (!kb) cf_delete(b);
  return out;
}

namespace {
// Whether d's box is the hull of a's and b's, over the same variables.
bool box_is_hull(const fourvardeg* d, const fourvardeg* a, const fourvardeg* b) {
  if (fvd_cmp(d, a) < 0 || fvd_cmp(a, b) < 0) return false;
  for (uint32_t i = 0; i < d->count; ++i)
    if (d->lower[i] != std::min(a->lower[i], b->lower[i]) || d->upper[i] != std::max(a->upper[i], b->upper[i]))
      return false;
  return true;
}
}  // namespace

void cf_fmaccnotr_cfcfcf(t_cctx* ctx, coef* d, coef& a, int ka, coef& b, int kb, int par) {
  // d += a*b straight into d's block, when the kernel of the pair adds into
  // d's kind over d's box: the block a product would make and the sum of two
  // blocks are saved. Exact kinds only: their sum is the same in any order,
  // where doubles would round otherwise than the product added afterwards.
  fourcoef D = coef_cf(*d);
  const fourcoef A = coef_cf(a), B = coef_cf(b);
  const bool swap = B.block->kind < A.block->kind;
  const fourcoef &p = swap ? B : A, &q = swap ? A : B;
  const int r = prodkind(p.block->kind, q.block->kind);
  t_cfmul2bloc_fn kernel = r == BH_INTMP || r == BH_RATMP ? cfmul2bloc_get(p.block->kind, q.block->kind, r) : nullptr;
  if (!kernel || D.block->kind != r || D.block == A.block || D.block == B.block ||
      !box_is_hull(D.descr, p.descr, q.descr))
    return fmaccnotr_default(ctx, d, a, ka, b, kb, par);
  try {
    kernel(ctx, &D, p, q, par != 0);
  } catch (...) {
    // memory refused (error 436): d keeps what was added, the operands handed
    // over go as on return
    if (!ka) {
      cf_delete(A);
      coef_setzero(a);
    }
    if (!kb && B.block != A.block) cf_delete(B);
    if (!kb) coef_setzero(b);
    throw;
  }
  if (!ka) {
    cf_delete(A);
    coef_setzero(a);
  }
  if (!kb && B.block != A.block) {
    cf_delete(B);
    coef_setzero(b);
  } else if (!kb) {
    coef_setzero(b);
  }
  // a sum that cancels to nothing is the zero coefficient, as a sum of blocks gives it
  *d = cf_value(D);
}

coef cf_mul(t_cctx* ctx, fourcoef a, int ka, fourcoef b, int kb, int par) {
  if (fvd_cmp(a.descr, b.descr) >= 0) return cf_mul_samevar(ctx, a, ka, b, kb, par);
  zlk_runerror(473, "cf_mul");
  if (!ka) cf_delete(a);
  if (!kb) cf_delete(b);
  return nan_coef();
}

coef cf_mul_cst(t_cctx*, fourcoef f, int kf, coef* c, int kc) {
  fourcoef r{};
  bool ok;
  try {
    r = kf ? cf_copy(f) : f;
    // an exact one (the first factor of a power) changes no element
    const bool one = c->flag == BH_INTMP && mpz_cmp_ui(intmpof(*c), 1) == 0;
    ok = one || HmulHcoefcst(r.block, c);
  } catch (...) {
    // memory refused (error 436): the copy or the block handed over goes, and
    // the number handed over
    cf_delete(r);
    if (!kc) annulcoef(c);
    throw;
  }
  if (!kc) annulcoef(c);
  if (!ok) {
    cf_delete(r);
    return nan_coef();
  }
  return cf_coef(r);
}

namespace {
// Each coefficient of a polynomial in an earlier variable times the block:
// the block copied for every product but the last, which takes it over
// unless kept.
coef mul_outer(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc, int par) {
  coef r;
  try {
    r = kc ? copycoef(*c) : *c;
  } catch (...) {
    if (!kf) cf_delete(f);
    throw;
  }
  drop(c, kc);
  // the block is the last product's once handed to it; until then, and the
  // cells made, this product's to release when memory is refused (error 436)
  bool handed = false;
  try {
    std::vector<coef*> cells;
    if (r.flag == BH_POLY) {
      for (terme* t = coef2poly(r).getrootterm(); t; t = t->next) cells.push_back(&t->c);
    } else {
      polplein& p = coef2type<polplein>(r);
      if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax)) cells.push_back(p.getcoef(d));
    }
    coef block = cf_coef(f);
    for (size_t i = 0; i < cells.size(); ++i) {
      const int keep = i + 1 < cells.size() || kf;
      coef* x = cells[i];
      handed = !keep;
      *x = g_zlk_coef_vtable[x->flag].mulnotr[BH_FOURIER](ctx, x, 0, &block, keep, par);
    }
    if (cells.empty() && !kf) {
      cf_delete(f);
      handed = true;
    }
  } catch (...) {
    annulcoef(&r);
    if (!kf && !handed) cf_delete(f);
    throw;
  }
  if (r.flag == BH_POLY) {
    supzero_poly(r);
    return r;
  }
  return supzero(r);
}
}  // namespace

coef cf_mul_coef(t_cctx* ctx, fourcoef f, int kf, coef* c, int kc, int par) {
  switch (c->flag) {
    case BH_ZERO:
      if (!kf) cf_delete(f);
      return coef_zero();
    case BH_FOURIER: {
      const fourcoef g = coef_cf(*c);
      drop(c, kc);
      return cf_mul(ctx, f, kf, g, kc, par);
    }
    case BH_DIVISOR: {
      coef block = cf_coef(f);
      return g_zlk_coef_vtable[BH_DIVISOR].mulnotr[BH_FOURIER](ctx, c, kc, &block, kf, par);
    }
    case BH_POLY:
    case BH_POLP: {
      const t_variable* v = cf_polyvar(*c);
      if (ctx->compareOrder(v, f.descr->var[0]) < 0) return mul_outer(ctx, f, kf, c, kc, par);
      coef local;
      if (!cf_poly2cf(ctx, c, kc, f, "cf_mul_coef", &local)) {
        if (!kf) cf_delete(f);
        return nan_coef();
      }
      return cf_mul_coef(ctx, f, kf, &local, 0, par);
    }
    default:
      if (cf_isnumber(*c)) return cf_mul_cst(ctx, f, kf, c, kc);
      break;
  }
  // homogeneous and d'Alembert blocks, numeric polynomials, a polynomial in a
  // variable the block cannot hold
  zlk_runerror(ctx, 473, "cf_mul_coef");
  if (!kf) cf_delete(f);
  if (!kc) annulcoef(c);
  return nan_coef();
}

coef cf_mulnotr_cfcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const fourcoef f = coef_cf(*a);
  drop(a, ka);
  return cf_mul_coef(ctx, f, ka, b, kb, par);
}
coef cf_mulnotr_coefcf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const fourcoef f = coef_cf(*b);
  drop(b, kb);
  return cf_mul_coef(ctx, f, kb, a, ka, par);
}
coef cf_mulnotr_cfcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  const fourcoef f = coef_cf(*a);
  drop(a, ka);
  const coef r = cf_mul_cst(ctx, f, ka, b, kb);
  drop(b, kb);
  return r;
}
coef cf_mulnotr_cstcf(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  const fourcoef f = coef_cf(*b);
  drop(b, kb);
  const coef r = cf_mul_cst(ctx, f, kb, a, ka);
  drop(a, ka);
  return r;
}
