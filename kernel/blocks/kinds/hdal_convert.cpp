// Block series into d'Alembert blocks (kind 6): every monomial of a series
// must have the class of its first one, and moves to its rank in that class's
// table. Kind 6 in the coefficient table: copies, recursive forms, printing.
#include <cstddef>
#include <cstdlib>
#include "blocks/forms/haffiche.h"
#include "blocks/core/blocks.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/homog/hconj.h"
#include "blocks/forms/hcoef_openmath.h"
#include "blocks/dalembert/hdal_arith.h"
#include "blocks/core/hdal_state.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/homog/homog_queries.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

HDALcoef HDALcopy(HDALcoef h) {
  HDALcoef c = h;
  c.var = h.var ? Hvar_copy(h.var, h.nvar) : nullptr;
  c.serie = h.serie ? copyHterme(h.serie) : nullptr;
  return c;
}

void HDALannulcoef(HDALcoef* h) {
  if (h->serie) hfree_terme(h->serie);
  free(h->var);
  h->serie = nullptr;
  h->var = nullptr;
}

namespace {

// The kind-5 value c as a d'Alembert series, or false (c unchanged) after an
// error.
bool tohdal(t_cctx* ctx, coef* c) {
  const Hpoly& A = coef_hpoly(*c);
  if (!A.serie) return true;
  t_variable* const* dal = HDALvariables();
  bool same = dal && A.nvar == g_homoginfo.nvar();
  for (int k = 0; same && k < A.nvar; ++k) same = A.var[k] == dal[k];
  // the classes are those of the declared pairs: blocks over other variables
  // have none
  if (!same) {
    zlk_runerror(ctx, 224);
    return false;
  }
  const int n = A.nvar;
  Hterme* R = Hterme_create(A.serie->degmin, A.serie->degmax);
  bool found = false;
  int ra = 0, rp = 0;
  bool ok = true;
  for (int d = A.serie->degmin; d <= A.serie->degmax && ok; ++d) {
    const Hcoef& S = Hterme_at(A.serie, d);
    if (!S.data) continue;
    if (!g_homoginfo.Hrequest_tab_exp(d)) {
      ok = false;
      break;
    }
    const auto* h = static_cast<const t_homogtabexp8*>(g_homoginfo.Hgettabexpb(d));
    auto zero = coef_kindrec(S.kind).Hcoef_cmp_egal0_indice;
    if (!Hcell_ready(zero, coefvtable_default_Hcoef_cmp_egal0_indice, "homog2HDAL")) {
      ok = false;
      break;
    }
    Hcoef& B = Hterme_at(R, d);
    const t_homogtabexp8* T = nullptr;
    for (int i = 0; i < S.count && ok; ++i) {
      if (zero(&S, i)) continue;
      const int r = S.compact == eBHTypeCompact_NO            ? i
                    : S.compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(&S, i)
                                                              : functor_eBHTypeCompact_INDICE::get(&S, i);
      int a = 0, p = 0;
      for (int k = 0; k < n; ++k) {
        const int e = (int)h->get(r, k);
        a += k % 2 ? e : -e;
        if (HDALparity(k)) p += e;
      }
      p &= 1;
      if (!found) found = true, ra = a, rp = p;
      if (a != ra || p != rp) {
        zlk_runerror(ctx, 449);
        ok = false;
        break;
      }
      if (!T) {
        if (HDALsize(d, a, p) == 0xFFFFFFFFu || !(T = HDALrequest_tab_exp(d, a, p))) {
          zlk_runerror(ctx, 441);
          ok = false;
          break;
        }
        B = Hcoef_cree(T->count(), S.kind, eBHTypeCompact_NO);
      }
      int pos = 0;
      const int t = T->locate_fast(h->getptr(r), pos, n);
      coef_kindrec(S.kind).Hcoef_copydata(&B, t, &S, i, 1);
    }
    if (ok && B.data && S.compact != eBHTypeCompact_NO) Hcompact_compress(ctx, &B);
  }
  if (!ok) {
    hfree_terme(R);
    return false;
  }
  R = Hterme_supzero(R);
  coef r = coef_zero();
  if (R) {
    r.flag = BH_HDAL;
    coef2type<HDALcoef>(r) = HDALcoef{Hvar_copy(A.var, n), R, n, (signed char)rp, (signed char)ra};
  }
  annulcoef(c);
  *c = r;
  return true;
}

}  // namespace

void homog2HDAL(t_cctx* ctx, coef* c) {
  switch (c->flag) {
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) homog2HDAL(ctx, p.getcoef(d));
      return;
    }
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) homog2HDAL(ctx, &t->c);
      return;
    case BH_HOMOG: tohdal(ctx, c); return;
    default: return;
  }
}

namespace {

// hdal(s): into homogeneous blocks first when it is not in them yet, then
// into d'Alembert blocks. A failure leaves the series and the order of
// variables as they were: the blocks converted before it are dropped.
void hdal_serie(t_cctx* ctx, t_serie* s) {
  if (!HDALvariables()) return zlk_runerror(ctx, 224);
  const t_ordre::eordre order = ctx->getOrder();
  coef before = copycoef(s->getcoef());
  if (!s->getdescripteur()->havevarhomog()) zlk_homog_serie(ctx, s);
  if (!zlk_errorflag()) {
    coef c = s->movecoef(1);
    homog2HDAL(ctx, &c);
    s->set(ctx, c);
  }
  if (!zlk_errorflag()) return annulcoef(&before), void();
  ctx->setOrder(order);
  coef failed = s->movecoef(1);
  annulcoef(&failed);
  s->set(ctx, before);
}
void invhdal_serie(t_cctx* ctx, t_serie* s) {
  coef c = s->movecoef(1);
  HDALinv(&c);
  s->set(ctx, c);
}

const HDALcoef& payload(const coef& c) { return coef2type<HDALcoef>(c); }
coef hdal_tosparse(coef c) { return HDAL2cr(payload(c)); }
coef hdal_todense(coef c) { return HDAL2plein(payload(c)); }
// The descriptor of a kind-6 value: its variables and numbers, read as those of
// a kind-5 value (both payloads begin with the variables, the series and their
// count).
void hdal_creedescript(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int f) {
  Hcoef_creedescriptcoef(ctx, c, p, q, count, f);
}
static_assert(offsetof(HDALcoef, var) == offsetof(Hpoly, var) && offsetof(HDALcoef, serie) == offsetof(Hpoly, serie) &&
              offsetof(HDALcoef, nvar) == offsetof(Hpoly, nvar));
coef hdal_ord(coef* c) { return *c; }
// The variables of a d'Alembert series are its declared conjugate pairs.
void hdal_substvar(t_cctx* ctx, coef*, couple const*) { zlk_runerror(ctx, 192); }

}  // namespace

void coefhdal_vtable_init() {
  t_coef_vtable& r = coef_kindrec(BH_HDAL);
  r.name = "HDALCOEF";
  r.conj = HDALconjugue;
  r.pleintocreu = hdal_tosparse;
  r.creutoplein = hdal_todense;
  r.sortie_dist = haffiche_sortie_dist;
  r.aff_fact_coef = haffiche_aff_fact;
  r.creedescript = hdal_creedescript;
  r.ord = hdal_ord;
  r.export_openmath = HDAL_export_openmath;
  r.substvar = hdal_substvar;
  hdal_arith_cells();
  homog_query_cells(BH_HDAL);
  zlk_serie_sethdal(hdal_serie, invhdal_serie);
}
