// Division of block series: by a number (the product by its inverse), by a
// series through the dense division of the recursive form, and the Euclidean
// and exact divisions of two homogeneous series: long divisions over the
// homogeneous variables in their order, each step dividing leading
// coefficients through the table again, in a private context of mode POLH.
#include "blocks/homog/hdiv.h"
#include <climits>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hmul.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/homoginfo.h"
#include "blocks/homog/hremap.h"
#include "blocks/core/hterme.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/trunc/trunc.h"

// ---- by numbers ----

coef Hcoef_div_cstcoef(t_cctx* ctx, coef* a, int keepa, coef* c, int keepc) {
  return pol_div_pol_cst_coef(ctx, a, keepa, c, keepc);
}

coef Hcoef_division_euclid_homog_cst(t_cctx* ctx, coef const* a, coef const* c, coef* r) {
  coef q = Hcoef_div_cstcoef(ctx, const_cast<coef*>(a), 1, const_cast<coef*>(c), 1);
  if (r) *r = coef_zero();
  return q;
}

coef Hcoef_division_euclid_hdal_cst(t_cctx* ctx, coef const* a, coef const* c, coef* r) {
  return Hcoef_division_euclid_homog_cst(ctx, a, c, r);
}

// ---- by any value, through the recursive form ----

namespace {
// a / b with b in recursive form (kind-6 values expanded densely, kind-5 ones
// in the current mode), divided by the dense division with VHOMOG (when it
// truncates) standing for every homogeneous variable; back in blocks.
coef divide_recursive(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const char* caller) {
  coef B;
  if (b->flag == BH_HDAL) {
    B = HDAL2plein(coef2type<HDALcoef>(*b));
    dropcoef(b, kb);
  } else {
    B = takecoef(b, kb);
    changcoef_plein(&B);
  }
  if (!zlk_errorflag() && zlk_iszero(B)) zlk_runerror(ctx, 302);
  // a block divisor left would come back here
  if (!zlk_errorflag() && (B.flag == BH_HOMOG || B.flag == BH_HDAL)) zlk_runerror(ctx, 473, caller);
  if (zlk_errorflag()) {
    dropcoef(a, ka);
    annulcoef(&B);
    return coef_zero();
  }
  t_variable* v = nullptr;
  troncature* t0 = ctx->getTronc();
  troncature* t1 = nullptr;
  if (Homogistronc(ctx, &v)) {
    t1 = HtroncHomog2Var(t0, v);
    usetronc(ctx, t1);
  }
  coef R = division(ctx, *a, ka, B, 0);
  if (!ka) *a = coef_zero();
  // the quotient's coefficients of the lower powers reach past the total
  // degree, and a's blocks, which the division takes whole, past the budgets
  // of a group naming a homogeneous variable: a product by 1 under the same
  // truncation drops those terms
  if ((t1 || Hvars_truncated(ctx)) && !zlk_errorflag()) R = zlk_mulcoef(ctx, R, 0, *ctx->get1(), 1);
  if (t1) {
    usetronc(ctx, t0);
    annultronc(t1);
  }
  if (!zlk_errorflag()) zlk_homog_coef(&R);
  return R;
}
}  // namespace

// A fraction divisor has no recursive form that the dense division takes,
// and the division would come back here: the fraction's worker divides.
coef homog_div_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  if (b->flag == BH_DIVISOR) return cdiv_div_coef_cdiv_coef(ctx, a, ka, b, kb);
  return divide_recursive(ctx, a, ka, b, kb, "homog_div_coef");
}

coef hdal_div_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  if (b->flag == BH_DIVISOR) return cdiv_div_coef_cdiv_coef(ctx, a, ka, b, kb);
  return divide_recursive(ctx, a, ka, b, kb, "hdal_div_coef");
}

// ---- Euclidean and exact divisions of two block series ----

namespace {

int position(const Hpoly& h, const t_variable* v) {
  for (int k = 0; k < h.nvar; ++k)
    if (h.var[k] == v) return k;
  return -1;
}

// The coefficient of v^k in c (a block series or a number), v's exponent
// then 0.
coef coefofpower(const coef& c, const t_variable* v, int k) {
  if (c.flag != BH_HOMOG) return k == 0 ? copycoef(c) : coef_zero();
  const Hpoly& h = coef_hpoly(c);
  const int p = position(h, v);
  if (p < 0) return k == 0 ? copycoef(c) : coef_zero();
  return Hpoly_remap(
      h,
      [&](uint32_t* e, int& d) {
        if ((int)e[p] != k) return false;
        e[p] = 0;
        d -= k;
        return true;
      },
      Hremap_copy);
}

// q·v^m over the variables of model (q consumed).
coef shifted(coef q, const Hpoly& model, const t_variable* v, int m) {
  if (zlk_iszero(q)) return q;
  coef h = q;
  if (q.flag != BH_HOMOG) {
    if (!HDALkind_ready(q.flag, "/")) {
      annulcoef(&q);
      return coef_zero();
    }
    Hterme* s = Hterme_create(0, 0);
    Hterme_at(s, 0) = Hcoef_cree(1, q.flag, eBHTypeCompact_NO);
    if (!Hbloc_affectcoef(&Hterme_at(s, 0), 0, &q)) {
      hfree_terme(s);
      return coef_zero();
    }
    h = Hpoly_coef(Hpoly{Hvar_copy(model.var, model.nvar), s, model.nvar});
  }
  if (m == 0) return h;
  const int p = position(coef_hpoly(h), v);
  coef r = Hpoly_remap(
      coef_hpoly(h),
      [&](uint32_t* e, int& d) {
        e[p] += (uint32_t)m;
        d += m;
        return true;
      },
      Hremap_copy);
  annulcoef(&h);
  return r;
}

// The largest exponent of v in c: -1 for zero, 0 for a number.
int maxexp(const coef& c, const t_variable* v) {
  if (zlk_iszero(c)) return -1;
  if (c.flag != BH_HOMOG) return 0;
  const Hpoly& h = coef_hpoly(c);
  const int p = position(h, v);
  int hi = 0;
  if (p >= 0)
    Hpoly_each(h, [&](int, const uint32_t* e, const Hcoef&, int) {
      if ((int)e[p] > hi) hi = (int)e[p];
      return true;
    });
  return hi;
}

// a - h·b, all kept.
coef minus_product(t_cctx* ctx, const coef& a, const coef& h, const coef& b) {
  coef t = zlk_mulcoef(ctx, h, 1, b, 1);
  coef m = zlk_mulcoef(ctx, t, 0, coef_cctx_getneg1(ctx), 1);
  return zlk_addcoef(ctx, a, 1, m, 0);
}

// The quotient of a by b, the remainder into r (when given); a constant
// divided by a series has quotient zero.
coef euclid(t_cctx* ctx, const coef& a, const coef& b, coef* r) {
  if (zlk_iszero(a) || (a.flag != BH_HOMOG && b.flag == BH_HOMOG)) {
    if (r) *r = copycoef(a);
    return coef_zero();
  }
  return coef_rec(a).division_euclid[(unsigned char)b.flag](ctx, &a, &b, r);
}

coef euclid_an(t_cctx* ctx, const coef& A, const coef& B, coef* r, int k, bool stalled);

// Under a private copy of the context in mode POLH.
template <class F>
void in_polh(t_cctx* ctx, F f) {
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setMode(ZLK_MODE_POLH);
  f(&local);
  local.popLocalCctx();
}

// The next step on the dividend t (kind 5 goes on here, so that two steps in
// a row that leave the leading degree where it was end the division).
coef euclid_next(t_cctx* ctx, const coef& t, const coef& B, coef* r, bool stalled) {
  if (t.flag == BH_HOMOG && B.flag == BH_HOMOG) return euclid_an(ctx, t, B, r, 0, stalled);
  return euclid(ctx, t, B, r);
}

coef euclid_an(t_cctx* ctx, const coef& A, const coef& B, coef* r, int k, bool stalled) {
  if (zlk_errorflag()) {
    *r = coef_zero();
    return coef_zero();
  }
  const Hpoly& a = coef_hpoly(A);
  const t_variable* v = a.var[k];
  const int dA = maxexp(A, v), dB = maxexp(B, v);
  if (dA < dB) {
    *r = copycoef(A);
    return coef_zero();
  }
  if (dA == 0) {
    if (k + 1 < a.nvar) return euclid_an(ctx, A, B, r, k + 1, stalled);
    coef cA = coefofpower(A, v, 0), cB = coefofpower(B, v, 0);
    coef q = euclid(ctx, cA, cB, r);
    annulcoef(&cA);
    annulcoef(&cB);
    return q;
  }
  coef lA = coefofpower(A, v, dA), lB = coefofpower(B, v, dB);
  coef q0 = zlk_errorflag() ? coef_zero() : euclid(ctx, lA, lB, nullptr);
  annulcoef(&lA);
  annulcoef(&lB);
  if (zlk_errorflag()) {
    annulcoef(&q0);
    *r = coef_zero();
    return coef_zero();
  }
  // leading coefficients that do not divide: the dividend is the remainder
  if (zlk_iszero(q0)) {
    *r = copycoef(A);
    return coef_zero();
  }
  coef h = shifted(q0, a, v, dA - dB);
  coef t = minus_product(ctx, A, h, B);
  if (zlk_errorflag()) {
    annulcoef(&h);
    annulcoef(&t);
    *r = coef_zero();
    return coef_zero();
  }
  // a step whose leading coefficients left a remainder keeps the degree: two
  // such steps in a row end the division, A = h·B + t
  const bool kept = maxexp(t, v) >= dA;
  if (kept && stalled) {
    *r = t;
    return h;
  }
  coef q1 = euclid_next(ctx, t, B, r, kept);
  annulcoef(&t);
  return zlk_addcoef(ctx, h, 0, q1, 0);
}

coef exact_an(t_cctx* ctx, const coef& A, const coef& B, int k) {
  if (zlk_errorflag()) return coef_zero();
  const Hpoly& a = coef_hpoly(A);
  const t_variable* v = a.var[k];
  const int dA = maxexp(A, v), dB = maxexp(B, v);
  if (dA < dB) return coef_zero();
  auto divide = [&](coef& x, const coef& y) {
    if (!zlk_iszero(x)) coef_rec(x).division_exact[(unsigned char)y.flag](ctx, &x, &y);
  };
  if (dA == 0 && k + 1 < a.nvar) return exact_an(ctx, A, B, k + 1);
  if (dA == dB) {
    coef lA = coefofpower(A, v, dA), lB = coefofpower(B, v, dB);
    divide(lA, lB);
    annulcoef(&lB);
    return lA;
  }
  coef c = copycoef(A);
  coef lB = coefofpower(B, v, dB);
  coef q = coef_zero();
  for (int m = dA; m >= dB && !zlk_iszero(c) && !zlk_errorflag();) {
    coef e = coefofpower(c, v, m);
    divide(e, lB);
    coef t = shifted(e, a, v, m - dB);
    coef next = minus_product(ctx, c, t, B);
    annulcoef(&c);
    c = next;
    q = zlk_addcoef(ctx, q, 0, t, 0);
    const int m1 = maxexp(c, v);
    // a divisor that does not divide leaves the leading term: what remains is
    // discarded
    if (m1 >= m) break;
    m = m1;
  }
  annulcoef(&c);
  annulcoef(&lB);
  return q;
}

}  // namespace

coef Hcoef_division_euclid_homog_homog(t_cctx* ctx, coef const* a, coef const* b, coef* r) {
  coef q = coef_zero(), rem = coef_zero();
  in_polh(ctx, [&](t_cctx* local) { q = euclid_an(local, *a, *b, &rem, 0, false); });
  if (r) *r = rem;
  else annulcoef(&rem);
  return q;
}

void Hcoef_division_exact_homog(t_cctx* ctx, coef* a, coef const* b) {
  coef q = coef_zero();
  in_polh(ctx, [&](t_cctx* local) { q = exact_an(local, *a, *b, 0); });
  annulcoef(a);
  *a = q;
}

void hdiv_cells(t_coef_vtable& h) {
  h.division_euclid[BH_HOMOG] = Hcoef_division_euclid_homog_homog;
  h.division_exact[BH_HOMOG] = Hcoef_division_exact_homog;
}
