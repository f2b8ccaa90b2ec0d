/*
 * Evaluates block series numerically by dot products against stored monomial values. Registration
 * walks a coefficient and marks the shapes it uses in three kinds of part: homogeneous,
 * d'Alembert, and one per Fourier descriptor. The first update creates the power tables and
 * monomial blocks, and later updates refill them in place, so registration must be finished by
 * then and a variable may not switch between real and complex. The evaluation functions find the
 * monomial block of a shape and pass it to dot, which raises an error when there is none.
 * hfasteval_register connects the entries to the kind table and the life cycle to the series code.
 */
#include "blocks/eval/hfasteval.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "blocks/eval/eval.h"
#include "blocks/core/cf.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hterme.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/containers/containers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/eval/eval.h"

namespace {

// Power tables, monomial blocks and the values they come from, shared by the
// homogeneous, d'Alembert and Fourier parts.
struct t_fastvalues {
  list_varval* values = nullptr;  // own copy
  list_var_lien* links = nullptr;
  std::vector<Hcoef> puiss;
  bool allocated = false;

  void take(const list_varval* v, const list_var_lien* l) {
    values = v ? v->copy() : nullptr;
    links = l ? l->copy() : nullptr;
  }
  // Null when x has no cell; value_of turns that into an error, while monkind just skips the
  // variable.
  const list_varval* cell(const t_variable* x) const {
    const list_varval* c = values;
    while (c && c->variable != x) c = c->next;
    return c;
  }
  // 3 when one of the variables has a complex value.
  int monkind(t_variable* const* var, int n) const {
    for (int j = 0; j < n; ++j) {
      const list_varval* c = cell(var[j]);
      if (c && c->kind == 3) return BH_ZDBL;
    }
    return BH_DBL;
  }
  // Without links the copied values stay as they were registered, which is why x may be null then.
  void refresh(const double* x) {
    if (links && x) update_listvarval(values, links, x);
  }
  // Nothing here is freed by a destructor, so the owning part must call this before it goes away.
  void release() {
    for (Hcoef& p : puiss) Hcoef_free(&p);
    puiss.clear();
    delete_listvarval(values);
    delete_list_var_lien(links);
    values = nullptr;
    links = nullptr;
  }
};

// Value of variable x as (re, im, complex?); a variable without a cell is
// run-time error 185.
bool value_of(const t_fastvalues& f, const t_variable* x, complexe& z, bool& cplx) {
  const list_varval* c = f.cell(x);
  if (!c || (c->kind != 2 && c->kind != 3)) {
    zlk_runerror(185, x->getName());
    return false;
  }
  cplx = c->kind == 3;
  z = {c->value[0], cplx ? c->value[1] : 0.0};
  return true;
}

// mon stays empty until the first update; used is set at registration and decides which blocks get
// created.
struct t_fastslot {
  Hcoef mon{};
  bool used = false;
};

// One part for homogeneous or d'Alembert blocks: per degree d one slot
// (homogeneous) or 2(2d+1) slots, parity p and alternating sum k at
// p(2d+1) + d - k (d'Alembert). Sized by the degrees registered, so no slot
// count overflows whatever the declared maximum degree.
struct t_blockpart {
  bool dal;
  bool registered = false;
  t_variable** var = nullptr;  // of the first registered payload, own copy
  int nvar = 0;
  int degmin = 0, degmax = -1;
  std::vector<std::vector<t_fastslot>> slots;
  t_fastvalues v;

  // For d = 2 there are 2 * 5 = 10 slots. Parity 1 and alternating sum -1 give slot 1 * 5 + 2 + 1
  // = 8; table and count decode it back as 8 / 5 = 1 and 2 - 8 % 5 = -1.
  static int perdegree(bool dal, int d) { return dal ? 2 * (2 * d + 1) : 1; }
  static int slotof(int d, int k, int p) { return p * (2 * d + 1) + d - k; }

  // Marks the shapes of one payload. Variables and values are taken from the first payload only,
  // so later ones are evaluated with that same variable list.
  void enter(const Hpoly& h, const Hterme* t, int k, int p, const list_varval* values, const list_var_lien* links) {
    if (!registered) {
      registered = true;
      var = Hvar_copy(h.var, h.nvar);
      nvar = h.nvar;
      v.take(values, links);
    }
    // A payload without series still counts as registered, but marks no slot.
    if (!t) return;
    // The initial range 0..-1 is empty, so the first series sets both bounds; later ones can only
    // widen them.
    if (degmax < degmin) degmin = t->degmin, degmax = t->degmax;
    degmin = std::min(degmin, t->degmin);
    degmax = std::max(degmax, t->degmax);
    // Rows are indexed by the degree itself, not by its distance from degmin, so a growing range
    // never moves existing slots.
    if ((int)slots.size() < degmax + 1) {
      const int old = (int)slots.size();
      slots.resize((size_t)degmax + 1);
      for (int d = old; d <= degmax; ++d) slots[(size_t)d].resize((size_t)perdegree(dal, d));
    }
    // Zero blocks mark nothing, which saves their monomial table; dot returns 0 for them before it
    // looks for one.
    for (int d = t->degmin; d <= t->degmax; ++d)
      if (t->tab[d - t->degmin].kind != BH_ZERO) slots[(size_t)d][(size_t)(dal ? slotof(d, k, p) : 0)].used = true;
  }

  const t_homogtabexp_base* table(int d, int s) const {
    if (!dal) return g_homoginfo.Hgettabexpb(d);
    const int p = s / (2 * d + 1), k = d - s % (2 * d + 1);
    return HDALgettabexpb(d, k, p);
  }
  int count(int d, int s) const {
    if (!dal) return g_homoginfo.size(d);
    const int p = s / (2 * d + 1), k = d - s % (2 * d + 1);
    return (int)HDALsize(d, k, p);
  }

  // Three steps in fixed order: refresh the values, fill the power tables, then build the monomial
  // blocks from those tables.
  void update(const double* x) {
    if (!registered || !v.values) return;
    v.refresh(x);
    // Each power table needs at least one element even if the top degree is 0, because e[0] is
    // written unconditionally below.
    const int top = std::max(degmax, 1);
    if (!v.allocated) {
      v.allocated = true;
      v.puiss.resize((size_t)nvar);
      for (int j = 0; j < nvar; ++j) {
        complexe z{};
        bool c = false;
        if (!value_of(v, var[j], z, c)) return;
        v.puiss[(size_t)j] = Hcoef_cree(top, c ? BH_ZDBL : BH_DBL, eBHTypeCompact_NO);
      }
      // One complex variable makes all the monomial blocks of the part complex, since it can occur
      // in any row.
      const int K = v.monkind(var, nvar);
      for (int d = 0; d <= degmax; ++d)
        for (size_t s = 0; s < slots[(size_t)d].size(); ++s)
          if (slots[(size_t)d][s].used) slots[(size_t)d][s].mon = Hcoef_cree(count(d, (int)s), K, eBHTypeCompact_NO);
    }
    for (int j = 0; j < nvar; ++j) {
      complexe z{};
      bool c = false;
      if (!value_of(v, var[j], z, c)) return;
      Hcoef& P = v.puiss[(size_t)j];
      // The tables were created for the kind seen at the first update; writing a complex value
      // into a table of doubles would overrun it, so a change of kind is an error.
      if ((P.kind == BH_ZDBL) != c) {
        zlk_runerror(473, "HDALfastevalupdatevarval");
        return;
      }
      if (c) {
        auto* e = static_cast<complexe*>(P.data);
        e[0] = z;
        // Element i holds the power i + 1: for z = 3 and top = 3 the table is 3, 9, 27.
        for (int i = 1; i < top; ++i) e[i] = i_compl_mul(e[i - 1], z);
      } else {
        auto* e = static_cast<double*>(P.data);
        e[0] = z.re;
        for (int i = 1; i < top; ++i) e[i] = e[i - 1] * z.re;
      }
    }
    for (int d = 0; d <= degmax; ++d)
      for (size_t s = 0; s < slots[(size_t)d].size(); ++s) {
        t_fastslot& f = slots[(size_t)d][s];
        // Unused slots have no block, and an empty block has no rows to compute.
        if (!f.used || f.mon.count == 0) continue;
        const t_homogtabexp_base* t = table(d, (int)s);
        if (!t) {
          zlk_runerror(473, "HDALfastevalupdatevarval");
          return;
        }
        coef_kindrec(f.mon.kind).Hcoef_FastEvalcalculmonome[t_homogtabexp_base::get_size_storage(t)](
            &f.mon, v.puiss.data(), t, nvar);
      }
  }

  // Null for a degree out of range, an unmarked shape or a call before the first update. s is not
  // checked, so the caller must pass a slot that exists in degree d.
  const Hcoef* mon(int d, int s) const {
    if (d < 0 || d >= (int)slots.size() || !slots[(size_t)d][(size_t)s].used || !v.allocated) return nullptr;
    return &slots[(size_t)d][(size_t)s].mon;
  }

  void release() {
    for (auto& row : slots)
      for (t_fastslot& f : row) Hcoef_free(&f.mon);
    slots.clear();
    free(var);
    var = nullptr;
    v.release();
    registered = false;
  }
};

// One part per distinct Fourier descriptor: one block of the values of every
// exponent vector of the box, row-major, last variable fastest.
struct t_cfpart {
  const fourvardeg* fvd;  // borrowed from the first block registered with it
  Hcoef mon{};
  t_fastvalues v;

  // Same plan as t_blockpart::update, but exponents run from lower to upper and may be negative,
  // so the tables hold the power e at e - lower.
  void update(const double* x) {
    v.refresh(x);
    const uint32_t m = fvd->count;
    std::vector<complexe> z(m);
    std::vector<bool> c(m);
    // All values are read before anything is created, as their kinds decide the kinds of the
    // blocks.
    for (uint32_t i = 0; i < m; ++i) {
      bool ci = false;
      if (!value_of(v, fvd->var[i], z[i], ci)) return;
      c[i] = ci;
    }
    if (!v.allocated) {
      v.allocated = true;
      v.puiss.resize(m);
      for (uint32_t i = 0; i < m; ++i)
        v.puiss[i] = Hcoef_cree(fvd->upper[i] - fvd->lower[i] + 1, c[i] ? BH_ZDBL : BH_DBL, eBHTypeCompact_NO);
      mon = Hcoef_cree(fvd_getsize(fvd), v.monkind(fvd->var, (int)m), eBHTypeCompact_NO);
    }
    for (uint32_t i = 0; i < m; ++i) {
      Hcoef& P = v.puiss[i];
      if ((P.kind == BH_ZDBL) != c[i]) {
        zlk_runerror(473, "HDALfastevalupdatevarval");
        return;
      }
      // For bounds -2..2 the table has 5 elements: the power -2 at 0, the power 0 at 2, the power
      // 2 at 4. Each power is computed directly rather than from its neighbour.
      for (int e = fvd->lower[i]; e <= fvd->upper[i]; ++e) {
        const int at = e - fvd->lower[i];
        if (c[i]) static_cast<complexe*>(P.data)[at] = i_compl_pow2d(z[i].re, z[i].im, e);
        else static_cast<double*>(P.data)[at] = std::pow(z[i].re, (double)e);
      }
    }
    // The exponent vector starts here and is advanced once per element, so element n must be
    // written before the step; the vector is freed after the loop.
    int32_t* e = fvd_initexpo(fvd);
    const bool cplx = mon.kind == BH_ZDBL;
    for (int n = 0; n < mon.count; ++n) {
      complexe r = {1.0, 0.0};
      for (uint32_t i = 0; i < m; ++i) {
        const int at = e[i] - fvd->lower[i];
        if (v.puiss[i].kind == BH_ZDBL) r = i_compl_mul(r, static_cast<const complexe*>(v.puiss[i].data)[at]);
        else {
          const double f = static_cast<const double*>(v.puiss[i].data)[at];
          r = {r.re * f, r.im * f};
        }
      }
      if (cplx) static_cast<complexe*>(mon.data)[n] = r;
      else static_cast<double*>(mon.data)[n] = r.re;
      // With no variables m - 1 would wrap around; the value is then the empty product 1.
      if (m) fvd_incexpo(fvd, e, m - 1);
    }
    free(e);
  }
  void release() {
    Hcoef_free(&mon);
    v.release();
  }
};

// Sum over the stored elements of b of element times the monomial value of
// its rank; an element kind other than the doubles is run-time error 516.
template <class C>
numeric dot_as(const Hcoef& b, const Hcoef& m) {
  // The two kinds are independent: real elements may meet complex monomial values and the reverse.
  // Either one makes the result complex.
  const bool bc = b.kind == BH_ZDBL, mc = m.kind == BH_ZDBL;
  complexe s = {0.0, 0.0};
  for (int i = 0; i < b.count; ++i) {
    // The rank comes from the compaction functor, because a compact block stores only some rows
    // while m holds a value for each rank. An element 4 of rank 7 is multiplied by m[7].
    const int r = C::get(&b, i);
    const complexe x = bc ? static_cast<const complexe*>(b.data)[i] : complexe{static_cast<const double*>(b.data)[i], 0.0};
    const complexe y = mc ? static_cast<const complexe*>(m.data)[r] : complexe{static_cast<const double*>(m.data)[r], 0.0};
    if (!bc && !mc) s.re += x.re * y.re;
    else s = i_compl_add(s, i_compl_mul(x, y));
  }
  return bc || mc ? numeric_cplx(s) : numeric_real(s.re);
}
numeric dot(const Hcoef& b, const Hcoef* m, const char* who) {
  // This test has to come before the one for a null m: zero blocks mark no shape at registration,
  // so having no monomial values is normal for them.
  if (b.kind == BH_ZERO) return numeric_real(0.0);
  if (b.kind != BH_DBL && b.kind != BH_ZDBL) {
    coefvtable_refused("coef_num", b.kind);
    return numeric_real(0.0);
  }
  // a block of a series that was not registered has no monomial values
  if (!m) {
    zlk_runerror(473, who);
    return numeric_real(0.0);
  }
  switch (b.compact) {
    case eBHTypeCompact_SHORTINDICE: return dot_as<functor_eBHTypeCompact_SHORTINDICE>(b, *m);
    case eBHTypeCompact_INDICE: return dot_as<functor_eBHTypeCompact_INDICE>(b, *m);
    default: return dot_as<functor_eBHTypeCompact_NO>(b, *m);
  }
}

}  // namespace

class HomogFastEval {
 public:
  t_blockpart homog{false};
  t_blockpart dal{true};
  std::vector<t_cfpart> cf;

  // The registration walk: which block shapes the coefficient uses.
  void walk(const coef* c, const list_varval* values, const list_var_lien* links) {
    // Stops the recursion once an error is set, for instance by a fraction deeper in the
    // coefficient.
    if (zlk_errorflag()) return;
    switch (c->flag) {
      case BH_POLY:
        for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) walk(&t->c, values, links);
        return;
      case BH_POLP: {
        const polplein& p = coef2polp(*c);
        // Each coefficient of a dense polynomial may hold blocks of its own, as may the terms of a
        // sparse one above.
        for (int d : zlk_degrees(p.getdegreemin(), p.degreemax)) walk(p.getcoef(d), values, links);
        return;
      }
      case BH_HOMOG: {
        const Hpoly& h = coef_hpoly(*c);
        homog.enter(h, h.serie, 0, 0, values, links);
        return;
      }
      case BH_HDAL: {
        const HDALcoef& h = coef2type<HDALcoef>(*c);
        dal.enter(Hpoly{h.var, h.serie, h.nvar}, h.serie, h.altsum, h.parity, values, links);
        return;
      }
      case BH_FOURIER: {
        const fourcoef& f = coef_cf(*c);
        // Blocks with equal descriptors share one part, so their monomial values are computed once
        // per point. The values of the first one are kept.
        for (const t_cfpart& p : cf)
          if (fvd_cmp(p.fvd, f.descr) == 1) return;
        cf.push_back(t_cfpart{f.descr});
        cf.back().v.take(values, links);
        return;
      }
      case BH_DIVISOR: coefvtable_refused("coef_num", c->flag); return;
      // Other kinds hold no block and need no preparation.
      default: return;
    }
  }
};

HomogFastEval* HDALfastevalstart() { return new HomogFastEval(); }

void HDALfastevalcreelistvarval(HomogFastEval* E, const t_serie* s, list_varval** values, list_var_lien** links) {
  // Without homogeneous variables the caller's lists stay untouched and nothing is registered.
  const list_variable* H = s->getdescripteur()->getlistvarhomog();
  if (!H) return;
  list_varval* mine = nullptr;
  list_var_lien* mylinks = nullptr;
  list_varval** vt = &mine;
  list_var_lien** lt = &mylinks;
  for (; H; H = H->next) {
    list_varval** at = values;
    list_var_lien** lat = links;
    // Both lists are walked in step, as a link belongs to the value at the same position. With
    // values a, b, c and b wanted, both stop at the second cell; removing it from both leaves a, c
    // still paired.
    while (*at && (*at)->variable != H->variable) {
      at = &(*at)->next;
      if (lat && *lat) lat = &(*lat)->next;
    }
    // A variable without a value is passed over here; it shows up as an error at the first update
    // that reads it.
    if (!*at) continue;
    list_varval* c = *at;
    *at = c->next;
    c->next = nullptr;
    *vt = c;
    vt = &c->next;
    if (lat && *lat) {
      list_var_lien* k = *lat;
      *lat = k->next;
      k->next = nullptr;
      *lt = k;
      lt = &k->next;
    }
  }
  // Each part copies the lists it needs, so the moved cells can be deleted right after the walk.
  E->walk(&s->getcoef(), mine, mylinks);
  delete_listvarval(mine);
  delete_list_var_lien(mylinks);
}

// Unregistered parts return at once. The Fourier parts are skipped after an error.
void HDALfastevalupdatevarval(HomogFastEval* E, const double* x) {
  E->dal.update(x);
  E->homog.update(x);
  for (t_cfpart& p : E->cf)
    if (!zlk_errorflag()) p.update(x);
}

numeric HDALfasteval_Hterme(HomogFastEval* E, const Hterme* t) {
  numeric r = numeric_real(0.0);
  if (!t) return r;
  // The error test ends the sum early; the partial value returned then has no meaning.
  for (int d = t->degmin; d <= t->degmax && !zlk_errorflag(); ++d)
    i_numeric_paddconst(&r, dot(t->tab[d - t->degmin], E->homog.mon(d, 0), "HDALfasteval_Hterme"));
  return r;
}

numeric HDALfasteval_HDALterme(HomogFastEval* E, const Hterme* t, signed char altsum, signed char parity) {
  numeric r = numeric_real(0.0);
  if (!t) return r;
  for (int d = t->degmin; d <= t->degmax && !zlk_errorflag(); ++d) {
    const Hcoef& b = t->tab[d - t->degmin];
    // For |altsum| > d the slot formula leaves its parity's range: d = 1, altsum 2, parity 0 would
    // give -1. Such a combination has no slot, so a null is passed on.
    const Hcoef* m = std::abs(altsum) <= d ? E->dal.mon(d, t_blockpart::slotof(d, altsum, parity)) : nullptr;
    i_numeric_paddconst(&r, dot(b, m, "HDALfasteval_HDALterme"));
  }
  return r;
}

numeric HDALfasteval_CF(HomogFastEval* E, const fourcoef& c) {
  // Before the first update the part exists but its block is empty, so null is passed and dot
  // reports it.
  for (const t_cfpart& p : E->cf)
    if (fvd_cmp(p.fvd, c.descr) == 1) return dot(*c.block, p.v.allocated ? &p.mon : nullptr, "HDALfasteval_CF");
  return dot(*c.block, nullptr, "HDALfasteval_CF");
}

int HDALfasteval_isempty(const HomogFastEval* E) {
  return !E->homog.registered && !E->dal.registered && E->cf.empty() ? 1 : 0;
}

// The parts are released by hand first, as delete would not free their raw arrays and blocks.
void HDALfastevalend(HomogFastEval* E) {
  if (!E) return;
  E->homog.release();
  E->dal.release();
  for (t_cfpart& p : E->cf) p.release();
  delete E;
}

// Example: row (2, 0, 1) at the values 3, 7, 2 reads 9 from the first table and 2 from the third,
// giving 18.
template <class Tab>
void zlk_Hcoef_FastEvalcalculmonome_Hcoef(Hcoef* mon, const Hcoef* puiss, const t_homogtabexp_base* table, int nvar) {
  const Tab* t = static_cast<const Tab*>(table);
  if (mon->kind != BH_DBL && mon->kind != BH_ZDBL)
    zlk_iceerror(1011, "pHomogFastEval->pHDALFastEvalcalculmonome", (int)mon->kind);
  const bool cplx = mon->kind == BH_ZDBL;
  for (int r = 0; r < mon->count; ++r) {
    complexe z = {1.0, 0.0};
    double d = 1.0;
    for (int j = 0; j < nvar; ++j) {
      const unsigned e = t->get(r, j);
      // A zero exponent contributes the factor 1 and has no element in the table; e - 1 would wrap
      // around.
      if (e == 0) continue;
      const Hcoef& P = puiss[j];
      // A real mon implies that each power table is real too, as monkind chose its kind, so the
      // tables' kinds are not tested here.
      if (!cplx) d *= static_cast<const double*>(P.data)[e - 1];
      else if (P.kind == BH_ZDBL) z = i_compl_mul(z, static_cast<const complexe*>(P.data)[e - 1]);
      else {
        const double f = static_cast<const double*>(P.data)[e - 1];
        z = {z.re * f, z.im * f};
      }
    }
    if (cplx) static_cast<complexe*>(mon->data)[r] = z;
    else static_cast<double*>(mon->data)[r] = d;
  }
}
// The body is visible in this source only, so both widths are instantiated for users of the
// header.
template void zlk_Hcoef_FastEvalcalculmonome_Hcoef<t_homogtabexp8>(Hcoef*, const Hcoef*, const t_homogtabexp_base*, int);
template void zlk_Hcoef_FastEvalcalculmonome_Hcoef<t_homogtabexp16>(Hcoef*, const Hcoef*, const t_homogtabexp_base*, int);

namespace {
// The evaluator must have been started by the caller; a null one is reported as an error and gives
// 0. The same holds for the two entries below.
numeric homog_entry(HomogFastEval* E, const coef* c, list_varval*) {
  if (!E) {
    zlk_runerror(473, "evalcoef_num_polh");
    return numeric_real(0.0);
  }
  return HDALfasteval_Hterme(E, coef_hpoly(*c).serie);
}
numeric dal_entry(HomogFastEval* E, const coef* c, list_varval*) {
  if (!E) {
    zlk_runerror(473, "evalcoef_num_polh");
    return numeric_real(0.0);
  }
  const HDALcoef& h = coef2type<HDALcoef>(*c);
  return HDALfasteval_HDALterme(E, h.serie, h.altsum, h.parity);
}
numeric cf_entry(HomogFastEval* E, const coef* c, list_varval*) {
  if (!E) {
    zlk_runerror(473, "evalcoef_num_polh");
    return numeric_real(0.0);
  }
  return HDALfasteval_CF(E, coef_cf(*c));
}
// Indices 1 and 2 are the storage widths by which t_blockpart::update picks the cell, so each must
// match its table type.
void monomial_cells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  r.Hcoef_FastEvalcalculmonome[1] = zlk_Hcoef_FastEvalcalculmonome_Hcoef<t_homogtabexp8>;
  r.Hcoef_FastEvalcalculmonome[2] = zlk_Hcoef_FastEvalcalculmonome_Hcoef<t_homogtabexp16>;
}
}  // namespace

void hfasteval_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = monomial_cells});
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = homog_entry; }});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = dal_entry; }});
  coef_vtable_register_kindcells({.kind = BH_FOURIER, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = cf_entry; }});
  // The four hooks are positional: start, register a series, update, end.
  zlk_serie_setfasteval({HDALfastevalstart, HDALfastevalcreelistvarval, HDALfastevalupdatevarval, HDALfastevalend});
}
