// The quotient of two dense numeric polynomials as a power series in their
// variable: q is developed term by term from the dividend's lowest degree up
// to the variable's truncation order, so that a = b*q holds at every degree
// of that window. The division preparation has already shifted b to lowest
// degree 0 (b_0 != 0, degree >= 1) and checked that its variable is
// truncated; polynomials in two variables go to the series division.
#pragma once
#include <algorithm>
#include <cstdint>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_container.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_elem.h"
#include "polynomials/polr_register.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

// The number kind of the quotient of polynomials over numbers of kinds a and
// b, or -1 when the two meet in no kind: an integer over an integer is rational.
constexpr int polr_seriesdiv_kind(int a, int b) {
  const int k = polr_promoted_kind(a, b);
  if (k == BH_INTMP) return BH_RATMP;
  if (k == BH_ZINTMP) return BH_ZRATMP;
  return k;
}

// q (owning nothing) = a / b within the truncation order H of b's variable;
// empty when H < amin or when the error flag is set before the first term.
// The recurrence runs in the quotient's numbers: b is read through a copy in
// class R, the cells of a one by one.
template <class R, class P1, class P2>
void polrdimm_div_same(t_cctx* ctx, R& q, const P1& a, const P2& b) {
  typedef typename R::elem_t T;
  q.setempty();
  t_variable* v = b.getvar();
  const t_troncwork* w = ctx->getTroncwork();
  // the preparation refuses an untruncated divisor; reached without it, the
  // quotient has no window
  if (!w || !ctx->isTruncatedVariable(v) || b.getdegreemin() != 0) return;
  const int64_t H = w->getnivh(v), amin = a.getdegreemin(), amax = a.getdegreemax();
  if (H < amin) return;
  R bb;
  copy(bb, b);
  const int64_t bmax = bb.getdegreemax(), top = std::min(amax, H);
  q.init_set0(v, (int)amin, (int)H);
  T* c = q.getarray();
  const T* d = bb.getarray();
  T s, t, x;
  polr_zero(s);
  polr_zero(t);
  for (int64_t i = amin; i <= H && !zlk_errorflag(); ++i) {
    const int64_t k = i - amin;
    clear(s);
    polr_zero(s);
    for (int64_t j = 1, e = std::min(k, bmax); j <= e; ++j) {
      mul(t, d[j], c[k - j]);
      add(s, s, t);
    }
    neg(t, s);
    if (i <= top) {
      polr_copyelem(x, *a.getcoef((int)i));
      add(t, t, x);
      clear(x);
    }
    div(c[k], t, d[0]);
  }
  clear(s);
  clear(t);
  clear(bb);
  q.remove0();
}

// The division entry a / b of two dense kinds, quotient class R.
template <class P1, class P2, class R>
coef polrdimm_div_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const P1& pa = coef2type<P1>(*a);
  const P2& pb = coef2type<P2>(*b);
  coef r;
  if (ctx->compareOrder(pa.getvar(), pb.getvar()) == 0) {
    R q;
    polrdimm_div_same(ctx, q, pa, pb);
    r = move2coef(q);
  } else {
    coef sa = coef_zero(), sb = coef_zero();
    polr_convert_to_coef(sa, pa);
    polr_convert_to_coef(sb, pb);
    r = coef_rec(sa).division[(unsigned char)sb.flag](ctx, &sa, 0, &sb, 0);
  }
  dropcoef(a, keepa);
  dropcoef(b, keepb);
  return r;
}

// Start-up: the 45 division cells of two dense kinds.
void zlk_polr_seriesdiv_vtable_init();
