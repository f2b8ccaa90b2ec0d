// Truncated and monomial-truncated products of block series. Degree
// truncation acts on the total homogeneous degree through the variable named
// "VHOMOG"; the untruncated driver runs over the window of kept degrees, each
// of them computed in full.
#include <vector>
#include "blocks/core/hadd.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

int Homogistronc(t_cctx* cctx, t_variable** v) {
  t_variable* x = zlk_variable_byname(cctx, "VHOMOG", 0);
  if (v) *v = x;
  return x && cctx->isTruncatedVariable(x) ? 1 : 0;
}

namespace {
// The window of kept degrees [lo, hi] of a product whose degrees span
// [a0 + b0, a1 + b1]. false (error 219) when its upper end passes the maximum
// degree: clipping it would drop terms that the truncation keeps.
bool window(t_cctx* cctx, t_variable* v, int budget, int a0, int a1, int b0, int b1, int& lo, int& hi) {
  lo = std::max(a0 + b0, (int)v->gettrdegmin());
  hi = std::min(budget, a1 + b1);
  if (hi >= lo && (uint32_t)hi > g_homoginfo.degmax()) {
    zlk_runerror(cctx, 219, hi);
    return false;
  }
  return true;
}

void make_zero(coef* d) {
  if (d->flag == BH_HOMOG) h_freePoly(&coef_hpoly(*d));
  *d = coef_zero();
}
}  // namespace

Hterme* Hmultrterme(t_cctx* cctx, t_variable* v, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack, bool* ok) {
  int lo, hi;
  *ok = window(cctx, v, stack->getnivh(v), a->degmin, a->degmax, b->degmin, b->degmax, lo, hi);
  if (!*ok || hi < lo) return nullptr;
  Hterme* d = Hterme_create(lo, hi);
  *ok = Hterme_fmacc_range(cctx, d, a, b, cb, lo, hi);
  return d;
}

bool Hterme_fmacctr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack) {
  t_variable* v = nullptr;
  Homogistronc(cctx, &v);
  int lo, hi;
  if (!window(cctx, v, stack->getnivh(v), a->degmin, a->degmax, b->degmin, b->degmax, lo, hi)) return false;
  if (hi < lo) return true;
  d = Hterme_increasesize(d, lo, hi);
  return Hterme_fmacc_range(cctx, d, a, b, cb, lo, hi);
}

namespace {
bool same_variables(t_cctx* cctx, const Hpoly& a, const Hpoly& b) {
  if (a.nvar != b.nvar) {
    zlk_runerror(cctx, 222, a.nvar);
    return false;
  }
  for (int i = 0; i < a.nvar; ++i)
    if (a.var[i] != b.var[i]) {
      zlk_runerror(cctx, 223, a.var[i]->getName());
      return false;
    }
  return true;
}
}  // namespace

coef Hmultrpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b, const t_troncworkstack* stack) {
  t_variable* v = nullptr;
  if (!Homogistronc(cctx, &v)) return Hmulpoly(cctx, a, b);
  if (!same_variables(cctx, a, b) || !a.serie || !b.serie) return coef_zero();
  bool ok;
  Hterme* s = Hmultrterme(cctx, v, a.serie, b.serie, Hmulcb_homog(), stack, &ok);
  if (!s) return coef_zero();
  return Hpoly_coef(Hpoly{Hvar_copy(a.var, a.nvar), s, a.nvar});
}

coef Hcoef_multr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack,
                             int) {
  coef r = Hmultrpoly(cctx, coef_hpoly(*a), coef_hpoly(*b), stack);
  Hrelease2(a, keepa, b, keepb);
  return r;
}

void Hcoef_fmacctr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb,
                                     const t_troncworkstack* stack, int par) {
  if (!Homogistronc(cctx, nullptr)) return Hcoef_fmaccnotr_homog_homog_homog(cctx, d, a, keepa, b, keepb, par);
  const Hpoly &x = coef_hpoly(a), &y = coef_hpoly(b);
  bool ok = d->flag == BH_HOMOG;
  if (!ok) zlk_iceerror(1091, "Hcoef_fmacctr_homog_homog_homog", (int)d->flag, (int)BH_HOMOG);
  const Hpoly& dp = coef_hpoly(*d);
  if (x.nvar != y.nvar || dp.nvar != y.nvar) {
    zlk_runerror(cctx, 222, x.nvar != y.nvar ? x.nvar : dp.nvar);
    ok = false;
  }
  for (int i = 0; ok && i < x.nvar; ++i)
    if (x.var[i] != y.var[i] || x.var[i] != dp.var[i]) {
      zlk_runerror(cctx, 223, x.var[i]->getName());
      ok = false;
    }
  if (ok && x.serie && y.serie) {
    Hpoly& h = coef_hpoly(*d);
    ok = Hterme_fmacctr(cctx, h.serie, x.serie, y.serie, Hmulcb_homog(), stack);
    if (ok && !h.serie) make_zero(d);
  }
  if (!ok) make_zero(d);
  Hrelease2(&a, keepa, &b, keepb);
}

Hterme* HmultrterC(t_cctx* cctx, Hterme* s, const coef* c, const t_troncworkstack* stack, bool* ok) {
  t_variable* v = nullptr;
  Homogistronc(cctx, &v);
  *ok = true;
  const int hi = std::min(stack->getnivh(v), s->degmax);
  const int lo = std::max(s->degmin, (int)v->gettrdegmin());
  if (hi < lo) {
    hfree_terme(s);
    return nullptr;
  }
  Hterme* r = Hterme_create(lo, hi);
  for (int d = lo; d <= hi && *ok; ++d) {
    *ok = HmulHcoefcst(&Hterme_at(s, d), c);
    std::swap(Hterme_at(r, d), Hterme_at(s, d));
  }
  hfree_terme(s);
  if (!*ok) {
    hfree_terme(r);
    return nullptr;
  }
  return Hterme_supzero(r);
}

void HmcoeftrC(t_cctx* cctx, coef* a, const coef* c, const t_troncworkstack* stack) {
  if (!Homogistronc(cctx, nullptr)) return HmcoefC(a, c);
  if (a->flag != BH_HOMOG) return;
  Hpoly& h = coef_hpoly(*a);
  for (int i = 0; i < h.nvar; ++i)
    if (cctx->isTruncatedVariable(h.var[i])) {
      zlk_runerror(cctx, 470);
      return make_zero(a);
    }
  bool ok = true;
  h.serie = h.serie ? HmultrterC(cctx, h.serie, c, stack, &ok) : nullptr;
  if (!ok || !h.serie) make_zero(a);
}

coef Hcoef_multr_homog_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const t_troncworkstack* stack, int) {
  coef r = Htake_homog(a, keepa);
  HmcoeftrC(cctx, &r, c, stack);
  dropcoef(c, keepc);
  return r;
}

coef Hcoef_multr_cst_homog(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, const t_troncworkstack* stack,
                           int par) {
  return Hcoef_multr_homog_cst(cctx, a, keepa, c, keepc, stack, par);
}

// ---- monomial truncation ----

bool HmultrmonterC(t_cctx* cctx, Hcoef* b, int degree, const t_homogtabexp_base* table, const coef* c,
                   const int* flags, int nvar, const unsigned* e) {
  if (b->kind == 0) return true;
  t_variable* v = nullptr;
  if (Homogistronc(cctx, &v)) {
    const t_troncwork* w = cctx->getTroncwork();
    if ((w && degree > w->getnivh(v)) || degree < v->gettrdegmin()) {
      Hcoef_free(b);
      return true;
    }
  }
  const int t = Hgetmultype(0, b->kind, c->flag);
  if (t < 0 || (t != b->kind && !changtype_coef(b, t))) return false;
  const int w = t_homogtabexp_base::get_size_storage(table);
  auto cell = coef_kindrec(b->kind).Hcoef_HmultrmonterC[c->flag][b->compact][w];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_HmultrmonterC, "HmultrmonterC")) return false;
  cell(cctx, b, table, c, flags, nvar, e);
  return true;
}

namespace {
// The exponents a monomial asks of the homogeneous variables of h.
struct t_monomial {
  std::vector<int> flag;
  std::vector<unsigned> e;
  int total = 0;    // sum of the listed degrees of homogeneous variables
  int matched = 0;  // homogeneous variables listed
  bool none = false;  // a variable outside h with a positive degree: no term qualifies
};
t_monomial read_monomial(const Hpoly& h, const troncmon* mon) {
  t_monomial m;
  m.flag.assign(h.nvar, 0);
  m.e.assign(h.nvar, 0);
  for (const troncmon* l = mon; l; l = l->next) {
    int k = -1;
    for (int i = 0; i < h.nvar; ++i)
      if (h.var[i] == l->variable) k = i;
    if (k < 0) {
      if (l->degree != 0) {
        m.none = true;
        return m;
      }
      continue;
    }
    m.flag[k] = 1;
    m.e[k] = (unsigned)l->degree;
    m.total += l->degree;
    ++m.matched;
  }
  return m;
}
}  // namespace

namespace {
// The kind-5 forms of the monomial-truncated products.
const t_homogtabexp_base* homog_table(const coef&, int d) {
  return g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
}
coef homog_wrap(const coef& a, const coef&, Hterme* r) {
  const Hpoly& x = coef_hpoly(a);
  return Hpoly_coef(Hpoly{Hvar_copy(x.var, x.nvar), r, x.nvar});
}
void homog_callbacks(const coef&, const coef&, t_Hmulcb_holder& h) { h.cb = Hmulcb_homog(); }
const t_Hmonops s_homogops = {Htake_homog, homog_table, Hzlk_supzero, homog_wrap, homog_callbacks};
}  // namespace

coef Hmultrmon_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon, const t_Hmonops& ops) {
  const int nvar = coef_hpoly(*a).nvar;  // a may be handed over below
  const t_monomial m = read_monomial(coef_hpoly(*a), mon);
  if (m.none || c->flag == BH_ZERO) {
    dropcoef(a, keepa);
    dropcoef(c, keepc);
    return coef_zero();
  }
  if (m.matched == 0) {
    coef x = ops.take(a, keepa);
    return zlk_mulcoef(cctx, x, 0, *c, keepc, {.convert = false, .par = 0});
  }
  coef r = ops.take(a, keepa);
  Hpoly& rh = coef_hpoly(r);
  bool ok = true;
  const Hterme* s = rh.serie;
  const int lowest = m.matched == nvar ? m.total : std::max(s->degmin, m.total);
  const int highest = m.matched == nvar ? m.total : s->degmax;
  if (m.total > s->degmax || lowest > highest || (m.matched == nvar && m.total < s->degmin)) {
    annulcoef(&r);
  } else {
    // the blocks below the lowest qualifying degree (and above T when every
    // variable is listed) hold no qualifying term
    for (int d = s->degmin; d <= s->degmax; ++d)
      if (d < lowest || d > highest) Hcoef_free(&Hterme_at(rh.serie, d));
    for (int d = lowest; d <= highest && ok; ++d) {
      if (!Hterme_at(rh.serie, d).data) continue;
      const t_homogtabexp_base* table = ops.table(r, d);
      if (!table) {
        ok = false;
        break;
      }
      ok = HmultrmonterC(cctx, &Hterme_at(rh.serie, d), d, table, c, m.matched == nvar ? nullptr : m.flag.data(),
                         nvar, m.e.data());
    }
    if (ok) ops.clean(&r);
    else annulcoef(&r);
  }
  dropcoef(c, keepc);
  return r;
}

coef HmultrmonC(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon) {
  return Hmultrmon_cst(cctx, a, keepa, c, keepc, mon, s_homogops);
}

coef Hcoef_multrmon_homog_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon, int) {
  return HmultrmonC(cctx, a, keepa, c, keepc, mon);
}

coef Hcoef_multrmon_cst_homog(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, const troncmon* mon, int) {
  return HmultrmonC(cctx, a, keepa, c, keepc, mon);
}

coef Hmultrmon_pair(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par,
                    const t_Hmonops& ops) {
  const Hpoly &x = coef_hpoly(*a), &y = coef_hpoly(*b);
  const t_monomial m = read_monomial(x, mon);
  if (m.none) {
    dropcoefs(a, keepa, b, keepb);
    return coef_zero();
  }
  if (m.matched == 0) return zlk_mulcoef(cctx, *a, keepa, *b, keepb, {.convert = false, .par = par});
  if (x.nvar != y.nvar || !x.serie || !y.serie) {
    if (x.nvar != y.nvar) zlk_runerror(cctx, 217, x.nvar);
    dropcoefs(a, keepa, b, keepb);
    return coef_zero();
  }
  t_variable* v = nullptr;
  const bool tronc = Homogistronc(cctx, &v);
  Hterme* r = nullptr;
  bool ok = true;
  for (int d = x.serie->degmin; d <= x.serie->degmax && ok; ++d) {
    const int c = m.total - d;
    const int wlo = m.matched == x.nvar ? c : std::max(c, y.serie->degmin);
    const int whi = m.matched == x.nvar ? c : y.serie->degmax;
    if (wlo < y.serie->degmin || wlo > y.serie->degmax || whi < wlo) continue;
    // views of one block of A and of B's blocks over the window: no copies
    Hterme av{d, d, &x.serie->tab[d - x.serie->degmin]};
    Hterme bv{wlo, whi, &y.serie->tab[wlo - y.serie->degmin]};
    t_Hmulcb_holder cb;
    ops.callbacks(*a, *b, cb);
    Hterme* p;
    if (tronc) {
      std::vector<int> buf((size_t)cctx->getTroncwork()->getworksize() + 1);
      t_troncworkstack stack(cctx->getTroncwork(), buf.data());
      p = Hmultrterme(cctx, v, &av, &bv, cb.cb, &stack, &ok);
    } else {
      p = Hmulterme(cctx, &av, &bv, cb.cb, &ok);
    }
    if (!ok) break;
    if (p) r = r ? Hadd2terme(p, r, &ok) : p;
  }
  if (!ok || !r) {
    hfree_terme(r);
    dropcoefs(a, keepa, b, keepb);
    return coef_zero();
  }
  coef res = ops.wrap(*a, *b, r);
  dropcoefs(a, keepa, b, keepb);
  // exactly the terms with the listed exponents
  return Hmultrmon_cst(cctx, &res, 0, cctx->get1(), 1, mon, ops);
}

coef Hcoef_multrmon_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par) {
  return Hmultrmon_pair(cctx, a, keepa, b, keepb, mon, par, s_homogops);
}
