// Sums and products of d'Alembert series (kind 6). Every monomial of a value
// has its class (alternating sum, parity): sums need equal classes, a number
// only joins the class (0, 0), and a product's class is the sum of the
// altsums with the exclusive or of the parities. Products run the block-product
// driver with the address sets of the two classes.
#include "blocks/dalembert/hdal_arith.h"
#include <cstring>
#include "blocks/core/blocks.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hmul.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

HDALcoef& payload(coef& c) { return coef2type<HDALcoef>(c); }
const HDALcoef& payload(const coef& c) { return coef2type<HDALcoef>(c); }

// The payload of an operand as the callee holds it: a copy when the caller
// keeps it, else the caller's (left zero).
HDALcoef take(coef* c, int keep) {
  HDALcoef h = payload(*c);
  if (keep) return HDALcopy(h);
  *c = coef_zero();
  return h;
}
coef takecoef6(coef* c, int keep) {
  coef r = coef_zero();
  r.flag = BH_HDAL;
  payload(r) = take(c, keep);
  return r;
}

// The value of a payload: zero when no block is left.
coef value(HDALcoef h) {
  if (!h.serie) {
    HDALannulcoef(&h);
    return coef_zero();
  }
  coef r = coef_zero();
  r.flag = BH_HDAL;
  payload(r) = h;
  return r;
}

// A fresh payload over a copy of A's variables, in the class of A·B.
HDALcoef product_payload(const HDALcoef& a, const HDALcoef& b, Hterme* s) {
  return HDALcoef{Hvar_copy(a.var, a.nvar), s, a.nvar, (signed char)(a.parity ^ b.parity),
                  (signed char)(a.altsum + b.altsum)};
}

// The exponent tables of the blocks of a d'Alembert class: what a cut of a
// series of the class weighs its monomials by.
struct t_hdalclass {
  int altsum, parity;
};
const t_homogtabexp_base* class_table(const void* user, int d) {
  const t_hdalclass& c = *static_cast<const t_hdalclass*>(user);
  const t_homogtabexp_base* t = HDALrequest_tab_exp(d, c.altsum, c.parity);
  // a block of a class without monomials cannot exist: the declarations
  // changed under the value
  if (!t) zlk_runerror(441);
  return t;
}
// s cut by the groups naming the blocks' variables, for a series of class
// (altsum, parity); null when nothing stays or a table cannot be had.
Hterme* groupcut(const t_Hgroupcut& groups, Hterme* s, int altsum, int parity) {
  const t_hdalclass c{altsum, parity};
  bool ok;
  return groups.cut(s, &ok, {class_table, &c});
}

// false after error ecount (counts differ) or ecount - 1 (a variable differs).
bool same_variables(t_cctx* cctx, const HDALcoef& a, const HDALcoef& b, int ecount) {
  if (a.nvar != b.nvar) {
    zlk_runerror(cctx, ecount, a.nvar);
    return false;
  }
  for (int k = 0; k < a.nvar; ++k)
    if (a.var[k] != b.var[k]) {
      zlk_runerror(cctx, ecount - 1, a.var[k]->getName());
      return false;
    }
  return true;
}

// The product callbacks of the classes of A and B; the handle lives in h.
void callbacks(const coef& a, const coef& b, t_Hmulcb_holder& h) {
  static_assert(sizeof(t_hdalhandle) <= sizeof(h.room));
  const HDALcoef &x = payload(a), &y = payload(b);
  t_hdalhandle* handle = new (h.room) t_hdalhandle(HDALgetmuladr(x.altsum, x.parity, y.altsum, y.parity));
  h.cb = {HDALgettabmul, HDALgetsize, handle};
}

void make_zero(coef* d) {
  annulcoef(d);
  *d = coef_zero();
}

}  // namespace

void HDALzlk_supzero(coef* c) {
  if (c->flag != BH_HDAL || !payload(*c).serie) return;
  HDALcoef& h = payload(*c);
  h.serie = Hterme_supzero(h.serie);
  if (!h.serie) make_zero(c);
}

// ---- sums ----

coef HDALadd2bloc(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int) {
  const HDALcoef &x = payload(*a), &y = payload(*b);
  bool ok = true;
  if (x.nvar != y.nvar) {
    zlk_runerror(cctx, 447, x.nvar);
    ok = false;
  }
  for (int k = 0; ok && k < x.nvar; ++k)
    if (x.var[k] != y.var[k]) {
      zlk_runerror(cctx, 446, x.var[k]->getName());
      ok = false;
    }
  if (ok && x.parity != y.parity) {
    zlk_runerror(cctx, 445, (int)x.parity);
    ok = false;
  } else if (ok && x.altsum != y.altsum) {
    zlk_runerror(cctx, 445, (int)x.altsum);
    ok = false;
  }
  if (!ok) {
    dropcoefs(a, keepa, b, keepb);
    return coef_zero();
  }
  HDALcoef r = take(a, keepa), s = take(b, keepb);
  r.serie = Hadd2terme(r.serie, s.serie);
  s.serie = nullptr;
  HDALannulcoef(&s);
  return value(r);
}

coef Hcoef_add_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par) {
  coef x = takecoef(a, keepa);
  homog2HDAL(cctx, &x);
  if (zlk_errorflag() || x.flag != BH_HDAL) {
    annulcoef(&x);
    dropcoef(b, keepb);
    return coef_zero();
  }
  return HDALadd2bloc(cctx, &x, 0, b, keepb, par);
}

coef Hcoef_add_hdal_homog(t_cctx* cctx, coef* b, int keepb, coef* a, int keepa, int par) {
  return Hcoef_add_homog_hdal(cctx, a, keepa, b, keepb, par);
}

coef Hcoef_add_hdal_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, int) {
  if (c->flag == BH_ZERO) return takecoef(a, keepa);
  // a number is a monomial of degree 0, of the class (0, 0) alone
  const HDALcoef& x = payload(*a);
  if (x.parity != 0 || x.altsum != 0 || !HDALrequest_tab_exp(0, 0, 0)) {
    if (!zlk_errorflag()) zlk_runerror(cctx, 448);
    dropcoefs(a, keepa, c, keepc);
    return coef_zero();
  }
  HDALcoef r = take(a, keepa);
  r.serie = Haddtermecst(r.serie, c, keepc);
  return value(r);
}

coef Hcoef_add_cst_hdal(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, int par) {
  return Hcoef_add_hdal_cst(cctx, a, keepa, c, keepc, par);
}

// ---- products ----

coef HDALmulplsbloc(t_cctx* cctx, const HDALcoef& a, const HDALcoef& b) {
  if (!same_variables(cctx, a, b, 444)) return coef_zero();
  t_hdalhandle h = HDALgetmuladr(a.altsum, a.parity, b.altsum, b.parity);
  bool ok;
  Hterme* s = Hmulterme(cctx, a.serie, b.serie, {HDALgettabmul, HDALgetsize, &h}, &ok);
  return value(product_payload(a, b, ok ? s : nullptr));
}

coef Hcoef_mulnotr_hdal_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int) {
  coef r = HDALmulplsbloc(cctx, payload(*a), payload(*b));
  dropcoefs(a, keepa, b, keepb);
  return r;
}

int Hcoef_checkmulcaraparite_HDAL(t_cctx* cctx, const coef* d, const coef* a, const coef* b) {
  const HDALcoef &x = payload(*a), &y = payload(*b), &z = payload(*d);
  if (x.nvar != y.nvar || z.nvar != y.nvar) {
    zlk_runerror(cctx, 451, x.nvar != y.nvar ? x.nvar : z.nvar);
    return 0;
  }
  for (int k = 0; k < x.nvar; ++k)
    if (x.var[k] != y.var[k] || x.var[k] != z.var[k]) {
      zlk_runerror(cctx, 450, x.var[k]->getName());
      return 0;
    }
  if ((x.parity ^ y.parity) != z.parity || (signed char)(x.altsum + y.altsum) != z.altsum) {
    zlk_runerror(cctx, 445, (int)z.altsum);
    return 0;
  }
  return 1;
}

namespace {
// D += A·B over the degrees the driver runs (truncated when stack is given).
void fmacc(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, const t_troncworkstack* stack) {
  // a destination of another kind has no class to be checked against
  bool ok = d->flag == BH_HDAL && Hcoef_checkmulcaraparite_HDAL(cctx, d, &a, &b);
  if (d->flag != BH_HDAL) zlk_runerror(cctx, 445, 0);
  if (ok) {
    const HDALcoef &x = payload(a), &y = payload(b);
    t_hdalhandle h = HDALgetmuladr(x.altsum, x.parity, y.altsum, y.parity);
    const t_Hmulcb cb = {HDALgettabmul, HDALgetsize, &h};
    HDALcoef& dp = payload(*d);
    if (stack) {
      ok = Hterme_fmacctr(cctx, dp.serie, x.serie, y.serie, cb, stack);
    } else {
      // the product past the maximum degree has no tables: refused as the
      // plain product refuses it
      const int s = x.serie->degmax + y.serie->degmax;
      if ((uint32_t)s > g_homoginfo.degmax()) {
        zlk_runerror(cctx, 219, s);
        ok = false;
      } else {
        ok = Hterme_fmaccnotr(cctx, dp.serie, x.serie, y.serie, cb);
      }
    }
    if (ok && !dp.serie) make_zero(d);
  }
  if (!ok) make_zero(d);
  dropcoefs(&a, keepa, &b, keepb);
}
}  // namespace

void Hcoef_fmaccnotr_hdal_hdal_hdal(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, int) {
  fmacc(cctx, d, a, keepa, b, keepb, nullptr);
}

void Hcoef_fmacctr_hdal_hdal_hdal(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb,
                                  const t_troncworkstack* stack, int par) {
  const HDALcoef& x = payload(a);
  if (t_Hgroupcut(cctx, x.var, x.nvar, stack).active()) {
    // the product cut before it meets d's own terms
    coef p = Hcoef_multr_hdal_hdal(cctx, &a, keepa, &b, keepb, stack, par);
    *d = zlk_addcoef(cctx, *d, 0, p, 0);
    return;
  }
  if (!Homogistronc(cctx, nullptr)) return Hcoef_fmaccnotr_hdal_hdal_hdal(cctx, d, a, keepa, b, keepb, par);
  fmacc(cctx, d, a, keepa, b, keepb, stack);
}

coef HDALmultrpoly(t_cctx* cctx, const HDALcoef& a, const HDALcoef& b, const t_troncworkstack* stack) {
  t_variable* v = nullptr;
  const bool homog = Homogistronc(cctx, &v);
  // groups naming the blocks' own variables weigh each monomial
  const t_Hgroupcut groups(cctx, a.var, a.nvar, stack);
  if (!homog && !groups.active()) return HDALmulplsbloc(cctx, a, b);
  if (!same_variables(cctx, a, b, 451)) return coef_zero();
  if (!a.serie || !b.serie) return value(product_payload(a, b, nullptr));
  t_hdalhandle h = HDALgetmuladr(a.altsum, a.parity, b.altsum, b.parity);
  const t_Hmulcb cb = {HDALgettabmul, HDALgetsize, &h};
  bool ok;
  Hterme* s = homog ? Hmultrterme(cctx, v, a.serie, b.serie, cb, stack, &ok)
                    : groups.product(cctx, a.serie, b.serie, cb, &ok);
  if (!ok) {
    hfree_terme(s);
    s = nullptr;
  }
  if (s) s = groupcut(groups, s, (signed char)(a.altsum + b.altsum), a.parity ^ b.parity);
  return value(product_payload(a, b, s));
}

coef Hcoef_multr_hdal_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack, int) {
  coef r = HDALmultrpoly(cctx, payload(*a), payload(*b), stack);
  dropcoefs(a, keepa, b, keepb);
  return r;
}

// ---- products by numbers ----

void HDALmulbloccst(coef* a, const coef* c) {
  HDALcoef& h = payload(*a);
  if (c->flag == BH_ZERO || !h.serie || !Hmultermecst(h.serie, c)) return make_zero(a);
  h.serie = Hterme_supzero(h.serie);
  if (!h.serie) make_zero(a);
}

void HDALmultrC(t_cctx* cctx, coef* a, const coef* c, const t_troncworkstack* stack) {
  HDALcoef& h = payload(*a);
  if (!Homogistronc(cctx, nullptr)) {
    const t_Hgroupcut groups(cctx, h.var, h.nvar, stack);
    if (groups.active() && h.serie) {
      h.serie = groupcut(groups, h.serie, h.altsum, h.parity);
      if (!h.serie) return make_zero(a);
    }
    return HDALmulbloccst(a, c);
  }
  for (int k = 0; k < h.nvar; ++k)
    if (cctx->isTruncatedVariable(h.var[k])) {
      zlk_runerror(cctx, 470);
      return make_zero(a);
    }
  bool ok = true;
  h.serie = h.serie ? HmultrterC(cctx, h.serie, c, stack, &ok) : nullptr;
  if (!ok || !h.serie) make_zero(a);
}

coef Hcoef_mulnotr_hdal_cst(t_cctx*, coef* a, int keepa, coef* c, int keepc, int) {
  coef r = takecoef6(a, keepa);
  HDALmulbloccst(&r, c);
  dropcoef(c, keepc);
  return r;
}
coef Hcoef_mulnotr_cst_hdal(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, int par) {
  return Hcoef_mulnotr_hdal_cst(cctx, a, keepa, c, keepc, par);
}
coef Hcoef_multr_hdal_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const t_troncworkstack* stack, int) {
  coef r = takecoef6(a, keepa);
  HDALmultrC(cctx, &r, c, stack);
  dropcoef(c, keepc);
  return r;
}
coef Hcoef_multr_cst_hdal(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, const t_troncworkstack* stack,
                          int par) {
  return Hcoef_multr_hdal_cst(cctx, a, keepa, c, keepc, stack, par);
}

// ---- monomial truncation ----

namespace {
const t_homogtabexp_base* hdal_table(const coef& a, int d) {
  const HDALcoef& h = payload(a);
  const t_hdalclass c{h.altsum, h.parity};
  return class_table(&c, d);
}
coef hdal_wrap(const coef& a, const coef& b, Hterme* r) { return value(product_payload(payload(a), payload(b), r)); }
const t_Hmonops s_hdalops = {takecoef6, hdal_table, HDALzlk_supzero, hdal_wrap, callbacks};
}  // namespace

coef HDALmultrmonC(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon) {
  return Hmultrmon_cst(cctx, a, keepa, c, keepc, mon, s_hdalops);
}
coef Hcoef_multrmon_hdal_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon, int) {
  return HDALmultrmonC(cctx, a, keepa, c, keepc, mon);
}
coef Hcoef_multrmon_cst_hdal(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, const troncmon* mon, int) {
  return HDALmultrmonC(cctx, a, keepa, c, keepc, mon);
}
coef HDALmultrmon(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par) {
  return Hmultrmon_pair(cctx, a, keepa, b, keepb, mon, par, s_hdalops);
}

// ---- kinds 5 and 6 together ----

namespace {
coef refuse_mixed(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb) {
  zlk_runerror(cctx, 471);
  dropcoefs(a, keepa, b, keepb);
  return coef_zero();
}
}  // namespace

coef Hcoef_mulnotr_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int) {
  return refuse_mixed(cctx, a, keepa, b, keepb);
}
coef Hcoef_multr_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack*, int) {
  return refuse_mixed(cctx, a, keepa, b, keepb);
}
coef Hcoef_multrmon_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon*, int) {
  return refuse_mixed(cctx, a, keepa, b, keepb);
}

// ---- the kind-6 cells ----

namespace {
coef hdal_copy(coef c) {
  payload(c) = HDALcopy(payload(c));
  return c;
}
void hdal_delete(coef* c) { HDALannulcoef(&payload(*c)); }
void hdal_own(t_coef_vtable& r) {
  r.copycoef = hdal_copy;
  r.deletecoef = hdal_delete;
}
void hdal_row(t_coef_vtable& r, int k) { r.division[k] = hdal_div_coef; }
// A number kind meets d'Alembert blocks in both directions; a d'Alembert
// series divided by a number is the product by its inverse (a cell of the
// numbers' own registration), its Euclidean division leaves no remainder.
void hdal_number(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_HDAL,
                         {.add = {Hcoef_add_cst_hdal, Hcoef_add_hdal_cst},
                          .mulnotr = {Hcoef_mulnotr_cst_hdal, Hcoef_mulnotr_hdal_cst},
                          .multr = {Hcoef_multr_cst_hdal, Hcoef_multr_hdal_cst},
                          .multrmon = {Hcoef_multrmon_cst_hdal, Hcoef_multrmon_hdal_cst},
                          .division_euclid = {.kindfirst = Hcoef_division_euclid_hdal_cst}});
}
}  // namespace

void hdal_arith_cells() {
  t_coef_vtable& h = coef_kindrec(BH_HDAL);
  t_coef_vtable& b = coef_kindrec(BH_HOMOG);
  h.add[BH_HDAL] = HDALadd2bloc;
  b.add[BH_HDAL] = Hcoef_add_homog_hdal;
  h.add[BH_HOMOG] = Hcoef_add_hdal_homog;
  h.mulnotr[BH_HDAL] = Hcoef_mulnotr_hdal_hdal;
  h.multr[BH_HDAL] = Hcoef_multr_hdal_hdal;
  h.multrmon[BH_HDAL] = HDALmultrmon;
  h.fmaccnotr.set(BH_HDAL, BH_HDAL, Hcoef_fmaccnotr_hdal_hdal_hdal);
  h.fmacctr.set(BH_HDAL, BH_HDAL, Hcoef_fmacctr_hdal_hdal_hdal);
  b.mulnotr[BH_HDAL] = h.mulnotr[BH_HOMOG] = Hcoef_mulnotr_homog_hdal;
  b.multr[BH_HDAL] = h.multr[BH_HOMOG] = Hcoef_multr_homog_hdal;
  b.multrmon[BH_HDAL] = h.multrmon[BH_HOMOG] = Hcoef_multrmon_homog_hdal;
  hdal_polp_cells();
}

void hdal_arith_register() {
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = hdal_own, .row = hdal_row, .number = hdal_number});
}
