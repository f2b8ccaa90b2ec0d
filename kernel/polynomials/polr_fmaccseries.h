// dest += a*b where dest and one factor are series polynomials and the other
// factor a numeric polynomial of the same storage form (dense: polplein and
// the dense classes, sparse: polynome and the sparse classes), whole and
// truncated, both orders; and, for the sparse form, two numeric polynomials
// or a numeric polynomial and a number of its own kind into a polynome.
//
// All over one variable: every a[i]*b[j] goes straight into dest's cell or
// node of degree i + j through the fused tables of the cells' kinds, b's
// numbers wrapped once per degree; a truncated variable charges each
// destination degree against its group's budget while the cells multiply.
// The series' variable first: b is a constant of its cells (the series
// engine's accumulation). Otherwise the product entry, then the add row.
//
// A factor handed over ends the call as the zero kind on every path.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include "coef/coefarithm.h"
#include "coef/coefvtable_default.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_mul.h"
#include "polynomials/polr_mulcst.h"
#include "series/products/products.h"
#include "series/arith/arith.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"

namespace polr_fmaccseries_detail {
// d += a[i]*c for the cells i of a whose destination degree i + j lies in
// [lo, hi]; within a truncated variable (child set) each degree is charged
// against the child's budget around its product.
inline void row(t_cctx* ctx, polplein& d, const polplein& a, coef& c, int j, int64_t lo, int64_t hi,
                t_troncworkstack* child, const t_troncworkstack* tws) {
  const int64_t i0 = std::max<int64_t>(a.degreemin, lo - j), i1 = std::min<int64_t>(a.degreemax, hi - j);
  for (int64_t i = i0; i <= i1; ++i) {
    coef& ai = const_cast<coef&>(*a.getcoef((int)i));
    coef* di = d.getcoef((int)(i + j));
    if (child) {
      child->updatetr(-(int64_t)(i + j));
      fmacc_pair<1>(ctx, di, ai, c, child, 0);
      child->updatetr((int64_t)(i + j));
    } else if (tws) {
      fmacc_pair<1>(ctx, di, ai, c, tws, 0);
    } else {
      fmacc_pair<0>(ctx, di, ai, c, nullptr, 0);
    }
  }
}
}  // namespace polr_fmaccseries_detail

// dest += a*b in place, a polplein and b a dense numeric polynomial over the
// variable of dest. A truncation window that misses the product leaves dest
// as it was; otherwise dest keeps its own cells outside the product.
template <class P>
void polp_fmacctr_polp_polr_same(t_cctx* ctx, coef* dest, const polplein& a, const P& b,
                                 const t_troncworkstack* tws, int par) {
  t_variable* v = b.getvar();
  int64_t lo = (int64_t)a.degreemin + b.getdegreemin(), hi = (int64_t)a.degreemax + b.getdegreemax();
  std::optional<t_troncworkstack> child;
  if (tws && ctx->isTruncatedVariable(v)) {
    child.emplace(tws, ZLK_TRONC_CHILDBUF(tws, par != 0));
    if (!par) child->setsequential();
    int budget;
    child->prepare_updatetr(v, budget);
    lo = std::max<int64_t>(lo, v->gettrdegmin());
    hi = std::min<int64_t>(hi, budget);
    if (lo > hi) return;
  }
  if (!polr_degreesfit(lo, hi)) return;
  polplein& d = coef2polp(*dest);
  polplein_resize(d, (int)lo, (int)hi);
  auto& bb = const_cast<P&>(b);
  const int64_t j0 = std::max<int64_t>(b.getdegreemin(), lo - a.degreemax);
  const int64_t j1 = std::min<int64_t>(b.getdegreemax(), hi - a.degreemin);
  for (int64_t j = j0; j <= j1; ++j) {
    coef c = polr_bridge_detail::num2coef(*bb.getcoef((int)j), true);
    if (zlk_iszero(c)) continue;
    polr_fmaccseries_detail::row(ctx, d, a, c, (int)j, lo, hi, child ? &*child : nullptr, tws);
    annulcoef(&c);
  }
  *dest = supzero(*dest);
}
template <class P>
void polp_fmaccnotr_polp_polr_same(t_cctx* ctx, coef* dest, const polplein& a, const P& b, int par) {
  polp_fmacctr_polp_polr_same(ctx, dest, a, b, nullptr, par);
}

// dest += a*b in place, a polynome and b a sparse numeric polynomial over the
// variable of dest: each product degree found or linked after the node of the
// previous one (the row's first after the previous row's first), zero nodes
// dropped at the end. Under truncation a row stops past the budget, and a row
// whose first product lies past it ends the walk.
template <class P>
void poly_fmacctr_poly_polr_same(t_cctx* ctx, polynome& d, const polynome& a, const P& b,
                                 const t_troncworkstack* tws, int par) {
  t_variable* v = b.getvar();
  int64_t budget = INT64_MAX;
  std::optional<t_troncworkstack> child;
  if (tws && ctx->isTruncatedVariable(v)) {
    child.emplace(tws, ZLK_TRONC_CHILDBUF(tws, par != 0));
    if (!par) child->setsequential();
    int nb;
    child->prepare_updatetr(v, nb);
    budget = nb;
  }
  const t_troncworkstack* w = child ? &*child : tws;
  const auto* b0 = b.getrootterm();
  const int64_t top = std::min<int64_t>(budget, (int64_t)a.getdegreemax() + b.getdegreemax());
  if (!polr_degreesfit((int64_t)a.getdegreemin() + b0->deg, top)) return;
  terme* rowhint = nullptr;
  for (const terme* x = a.getrootterm(); x && (int64_t)x->deg + b0->deg <= budget; x = x->next) {
    coef& cx = const_cast<coef&>(x->c);
    terme* hint = rowhint;
    for (const auto* y = b0; y && (int64_t)x->deg + y->deg <= budget; y = y->next) {
      const int k = x->deg + y->deg;
      bool found;
      terme* n = polrs_term_resize(d.getprootterm(), k, hint, found);
      if (y == b0) rowhint = n;
      hint = n;
      coef c = polr_bridge_detail::num2coef(const_cast<std::remove_const_t<decltype(y->c)>&>(y->c), true);
      if (child) child->updatetr(-(int64_t)k);
      if (found && w) {
        fmacc_pair<1>(ctx, &n->c, cx, c, w, 0);
      } else if (found) {
        fmacc_pair<0>(ctx, &n->c, cx, c, nullptr, 0);
      } else if (w) {
        n->c = coef_rec(cx).multr[(unsigned char)c.flag](ctx, &cx, 1, &c, 1, w, 0);
      } else {
        n->c = coef_rec(cx).mulnotr[(unsigned char)c.flag](ctx, &cx, 1, &c, 1, 0);
      }
      if (child) child->updatetr(k);
      annulcoef(&c);
    }
  }
  d.remove0();
}
template <class P>
void poly_fmaccnotr_poly_polr_same(t_cctx* ctx, polynome& d, const polynome& a, const P& b, int par) {
  poly_fmacctr_poly_polr_same(ctx, d, a, b, nullptr, par);
}

// ---- table entries: x the series factor, y the numeric polynomial ----
namespace polr_fmaccseries_detail {
template <class P>
void seriespolr(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, const t_troncworkstack* tws,
                int par) {
  constexpr bool dense = polr_isdense<P>;
  P& py = coef2type<P>(y);
  t_variable *vx, *vd;
  if constexpr (dense) vx = coef2polp(x).getvar(), vd = coef2polp(*dest).getvar();
  else vx = coef2poly(x).getvar(), vd = coef2poly(*dest).getvar();
  const int c1 = ctx->compareOrder(vx, py.getvar()), c2 = ctx->compareOrder(vd, py.getvar());
  if (c1 == 0 && c2 == 0) {
    if constexpr (dense) {
      polp_fmacctr_polp_polr_same(ctx, dest, coef2polp(x), py, tws, par);
    } else {
      polynome d = coef2poly(*dest);  // takes the destination's list over
      poly_fmacctr_poly_polr_same(ctx, d, coef2poly(x), py, tws, par);
      *dest = move2coef(d);
    }
    // the cells' leaves may have cancelled down to numbers
    zlk_numleaves_normal(ctx, *dest);
    if (!keepx) annulcoef(&x);
    if (!keepy) {
      clear(py);
      coef_setzero(y);
    }
    return;
  }
  if (c1 < 0) {
    if constexpr (dense) {
      if (tws) fmacctr_polpcons(ctx, dest, x, keepx, y, keepy, tws, par);
      else fmacc_polpcons(ctx, dest, x, keepx, y, keepy, par);
    } else {
      if (tws) fmacctr_polycons(ctx, dest, x, keepx, y, keepy, tws, par);
      else fmacc_polycons(ctx, dest, x, keepx, y, keepy, par);
    }
    return;
  }
  coef t = polr_mul_detail::seriescoef<P>(ctx, &x, keepx, &y, keepy, tws, par);
  *dest = coef_rec(*dest).add[(unsigned char)t.flag](ctx, dest, 0, &t, 0, par);
}
}  // namespace polr_fmaccseries_detail
template <class P>
void polr_fmaccnotr_series_polr_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  polr_fmaccseries_detail::seriespolr<P>(ctx, dest, x, keepx, y, keepy, nullptr, par);
}
template <class P>
void polr_fmaccnotr_polr_series_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  polr_fmaccseries_detail::seriespolr<P>(ctx, dest, y, keepy, x, keepx, nullptr, par);
}
template <class P>
void polr_fmacctr_series_polr_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy,
                                   const t_troncworkstack* tws, int par) {
  polr_fmaccseries_detail::seriespolr<P>(ctx, dest, x, keepx, y, keepy, tws, par);
}
template <class P>
void polr_fmacctr_polr_series_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy,
                                   const t_troncworkstack* tws, int par) {
  polr_fmaccseries_detail::seriespolr<P>(ctx, dest, y, keepy, x, keepx, tws, par);
}

// ---- sparse: numeric factors into a polynome ----
// dest += c*x over dest's variable: a copy of each nonzero product added into
// the node of its degree or put in a new one; zero nodes dropped at the end.
template <class P, class X>
void poly_fmaccnotr_cst_polr_same(t_cctx* ctx, polynome& d, const X& c, const P& x, int) {
  typedef std::remove_cvref_t<decltype(x.getrootterm()->c)> T;
  t_polr_roundkeep<std::remove_all_extents_t<T>> round;
  T p;
  allocate(p);
  terme* hint = nullptr;
  for (const auto* s = x.getrootterm(); s; s = s->next) {
    mul(p, c, s->c);
    if (zlk_iszero(p)) continue;
    bool found;
    hint = polrs_term_resize(d.getprootterm(), s->deg, hint, found);
    // a copy either way: a handed-over number leaves some kinds' product
    // still holding limbs, others' emptied, and p is reused
    coef t = polr_bridge_detail::num2coef(p, true);
    if (found) hint->c = coef_rec(hint->c).add[(unsigned char)t.flag](ctx, &hint->c, 0, &t, 0, 0);
    else hint->c = t;
  }
  clear(p);
  d.remove0();
}
// x and y of class P into dest: x*y is a coefficient of dest's degree 0 when
// dest's variable comes before both, else the general product and sum.
template <class P>
void poly_fmaccnotr_polr_polr_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  t_variable* vd = coef2poly(*dest).getvar();
  if (ctx->compareOrder(vd, coef2type<P>(x).getvar()) >= 0 || ctx->compareOrder(vd, coef2type<P>(y).getvar()) >= 0)
    return fmaccnotr_default(ctx, dest, x, keepx, y, keepy, par);
  polynome& d = coef2poly(*dest);
  bool found;
  terme* n = polrs_term_resize<terme>(d.getprootterm(), 0, nullptr, found);
  if (found) coef_rec(x).fmaccnotr[(unsigned char)y.flag][(unsigned char)n->c.flag](ctx, &n->c, x, keepx, y, keepy, par);
  else n->c = coef_rec(x).mulnotr[(unsigned char)y.flag](ctx, &x, keepx, &y, keepy, par);
  if (!keepx) coef_setzero(x);
  if (!keepy) coef_setzero(y);
  if (zlk_iszero(n->c)) d.remove0();
  // the leaves' product may have left a number at degree 0
  zlk_numleaves_normal(ctx, *dest);
}
// x of class P times the number y (payload N) into dest.
template <class P, class N>
void poly_fmaccnotr_polr_cst_same_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  P& px = coef2type<P>(x);
  const int c = ctx->compareOrder(coef2poly(*dest).getvar(), px.getvar());
  if (c == 0) {
    polynome d = coef2poly(*dest);  // takes the destination's list over
    N& k = coef2type<N>(y);
    poly_fmaccnotr_cst_polr_same(ctx, d, polr_add_detail::cstval(k), px, par);
    if (!keepx) {
      clear(px);
      coef_setzero(x);
    }
    if (!keepy) {
      polr_add_detail::cstclear(k);
      coef_setzero(y);
    }
    *dest = move2coef(d);
  } else if (c < 0) {
    terme* n = polynome_resize(*dest, 0, nullptr);
    coef_rec(x).fmaccnotr[(unsigned char)y.flag][(unsigned char)n->c.flag](ctx, &n->c, x, keepx, y, keepy, par);
    if (!keepx) coef_setzero(x);
    if (!keepy) coef_setzero(y);
    if (zlk_iszero(n->c)) *dest = polynome_supzero(*dest, 0);
    // the sum at degree 0 may have left a number there
    zlk_numleaves_normal(ctx, *dest);
  } else {
    coef t = coef_rec(x).mulnotr[(unsigned char)y.flag](ctx, &x, keepx, &y, keepy, par);
    if (!keepx) coef_setzero(x);
    if (!keepy) coef_setzero(y);
    if (!zlk_iszero(t)) zlk_inccoef_seq(ctx, dest, &t);
  }
}
template <class N, class P>
void poly_fmaccnotr_cst_polr_same_coef(t_cctx* ctx, coef* dest, coef& x, int keepx, coef& y, int keepy, int par) {
  poly_fmaccnotr_polr_cst_same_coef<P, N>(ctx, dest, y, keepy, x, keepx, par);
}
