// Truncated and monomial-truncated products of block series. Degree
// truncation acts on the total homogeneous degree through the variable named
// "VHOMOG"; the untruncated driver runs over the window of kept degrees, each
// of them computed in full.
#include <algorithm>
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

// v receives whatever the lookup of VHOMOG gives, truncated or not, so a set pointer doesn't mean
// that degree truncation is on: the return value says that. Helpers below that ignore the result
// (Hterme_fmacctr, HmultrterC) count on their caller having seen 1.
int Homogistronc(t_cctx* cctx, t_variable** v) {
  t_variable* x = zlk_variable_byname(cctx, "VHOMOG", 0);
  if (v) *v = x;
  return x && cctx->isTruncatedVariable(x) ? 1 : 0;
}

// Looks at the active homogeneous variables themselves, not at VHOMOG. Without truncation work or
// an active variable list the answer is false.
bool Hvars_truncated(t_cctx* cctx) {
  if (!cctx->getTroncwork() || !varhomog_act) return false;
  for (int k = 0; k < g_homoginfo.nvar(); ++k)
    if (cctx->isTruncatedVariable(varhomog_act[k])) return true;
  return false;
}

namespace {
// The window of kept degrees [lo, hi] of a product whose degrees span
// [a0 + b0, a1 + b1]. false (error 219) when its upper end passes the maximum
// degree: clipping it would drop terms that the truncation keeps.
bool window(t_cctx* cctx, t_variable* v, int budget, int a0, int a1, int b0, int b1, int& lo, int& hi) {
  // With a in degrees 2..5, b in 1..4, a budget of 7 and a least degree of 0, the window is lo =
  // 3, hi = min(7, 9) = 7.
  lo = std::max(a0 + b0, (int)v->gettrdegmin());
  hi = std::min(budget, a1 + b1);
  // An empty window (hi < lo) is no error: it returns true, and the callers test hi < lo
  // themselves to get a zero product.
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

// The exponent of variable k in the monomial of rank r of a degree's table.
unsigned exponent(const t_homogtabexp_base* t, int r, int k) {
  // The storage size picks the cast: 1 means 8-bit exponents, and other sizes are read as 16-bit
  // ones.
  return t_homogtabexp_base::get_size_storage(t) == 1 ? static_cast<const t_homogtabexp8*>(t)->get(r, k)
                                                      : static_cast<const t_homogtabexp16*>(t)->get(r, k);
}
}  // namespace

// Collects the truncation groups that name at least one of these variables, each with its budget
// and the positions of its variables. If there is no stack, no truncation work or no truncated
// variable, the lists stay empty and the cut keeps everything. Budgets are copied here, so a later
// change of the stack's levels isn't seen.
t_Hgroupcut::t_Hgroupcut(t_cctx* cctx, t_variable* const* var, int nvar, const t_troncworkstack* stack) {
  if (!stack || !stack->gettroncwork()) return;
  // nearly every truncated product names none of them: nothing is allocated
  if (std::none_of(var, var + nvar, [cctx](const t_variable* v) { return cctx->isTruncatedVariable(v); })) return;
  const t_troncwork* w = stack->gettroncwork();
  std::vector<int> g(w->getsizeniv());
  // Maps a group's number to its position in m_budget and m_vars, -1 until the group is first met,
  // so that several variables of one group share one entry.
  std::vector<int> slot(w->getsizeniv(), -1);
  for (int k = 0; k < nvar; ++k) {
    if (!cctx->isTruncatedVariable(var[k])) continue;
    const int n = w->groupsof((int)var[k]->getcctxindex(), g.data());
    for (int i = 0; i < n; ++i) {
      int& s = slot[(size_t)g[i]];
      if (s < 0) {
        s = (int)m_budget.size();
        m_budget.push_back(stack->getniv()[g[i]]);
        m_vars.emplace_back();
      }
      m_vars[(size_t)s].push_back(k);
    }
  }
  // A group holding all the variables bounds the total degree itself, so the smallest such budget
  // lets whole blocks go without a look at their monomials. With three variables, a budget of 6 on
  // all of them and 2 on the first two, the 6 counts here and the 2 doesn't.
  for (size_t s = 0; s < m_budget.size(); ++s)
    if ((int)m_vars[s].size() == nvar) m_highest = std::min(m_highest, m_budget[s]);
  // a monomial lacking a group's variables has degree 0 in it
  for (int b : m_budget) m_none = m_none || b < 0;
}

// Exponents are not negative and add up to d, so no group can have a degree above d in a monomial
// of this block. When d is within each budget nothing can be dropped, and with no groups the
// answer is true.
bool t_Hgroupcut::keepsall(int d) const {
  return std::all_of(m_budget.begin(), m_budget.end(), [d](int b) { return d <= b; });
}

// Sums the exponents of each group's variables in the monomial of rank r and compares with the
// group's budget. For a budget of 2 on the first two variables, exponents (1, 2, 0) give 3 and are
// dropped, while (1, 1, 4) give 2 and stay.
bool t_Hgroupcut::keeps(const t_homogtabexp_base* t, int r) const {
  for (size_t s = 0; s < m_budget.size(); ++s) {
    int64_t d = 0;
    for (int k : m_vars[s]) d += exponent(t, r, k);
    if (d > m_budget[s]) return false;
  }
  return true;
}

// The tables of the plain homogeneous case. A degree whose table can't be had gives null, which
// makes cut return false.
t_Hgroupcut::t_tables t_Hgroupcut::homogeneous() {
  auto get = [](const void*, int d) -> const t_homogtabexp_base* {
    return g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
  };
  return {get, nullptr};
}

// Cuts one block of degree d in place. The tests on the degree alone come first, so a block that
// is kept or dropped whole never asks for the exponent table. False means that the table is
// missing; a block emptied by the cut still returns true.
bool t_Hgroupcut::cut(Hcoef* b, int d, t_tables tables) const {
  if (b->kind == 0 || keepsall(d)) return true;
  if (m_none || d > m_highest) {
    Hcoef_free(b);
    return true;
  }
  const t_homogtabexp_base* t = tables.get(tables.user, d);
  if (!t) return false;
  // The copy function must be that of the block's own kind, and the zero element below is made in
  // the same kind and layout to match it.
  const t_coef_vtable& rec = coef_kindrec(b->kind);
  const int n = (int)b->count;
  if (b->compact == eBHTypeCompact_NO) {
    // a dense block keeps its ranks: the dropped elements become zeros
    Hcoef zero = Hcoef_cree(1, b->kind, eBHTypeCompact_NO);
    for (int r = 0; r < n; ++r)
      if (!keeps(t, r)) rec.Hcoef_copydata(b, r, &zero, 0, 1);
    Hcoef_free(&zero);
    Hcoef_supzero(b);
    return true;
  }
  // a compacted one loses them, its index along
  auto rank = [b](int q) {
    return b->compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(b, q)
                                                    : functor_eBHTypeCompact_INDICE::get(b, q);
  };
  auto setrank = [b](int q, int r) {
    if (b->compact == eBHTypeCompact_SHORTINDICE) functor_eBHTypeCompact_SHORTINDICE::set(b, q, r);
    else functor_eBHTypeCompact_INDICE::set(b, q, r);
  };
  // Kept elements slide down in place. kept never passes q, so no element is overwritten before it
  // is read. If ranks 3, 5, 8, 9 lose 5, then 8 moves to place 1 and 9 to place 2, and kept ends
  // at 3.
  int kept = 0;
  for (int q = 0; q < n; ++q) {
    const int r = rank(q);
    if (!keeps(t, r)) continue;
    if (kept != q) {
      // Value and rank must move together, or the element would stand for another monomial.
      rec.Hcoef_copydata(b, kept, b, q, 1);
      setrank(kept, r);
    }
    ++kept;
  }
  if (kept == n) return true;
  if (kept == 0) {
    Hcoef_free(b);
    return true;
  }
  // The index has one entry past its last element, and that closing entry must follow the
  // shortened list. It is read at n, so it has to move before the resize. In the example above it
  // goes from place 4 to place 3.
  setrank(kept, rank(n));
  Hcoef_resize(b, kept);
  return true;
}

// Takes over s: the caller goes on with the returned series, and s is freed if a table is missing.
// Since null may come with ok true, for a null s, callers test both.
Hterme* t_Hgroupcut::cut(Hterme* s, bool* ok, t_tables tables) const {
  *ok = true;
  if (!s || !active()) return s;
  for (int d = s->degmin; d <= s->degmax && *ok; ++d) *ok = cut(&Hterme_at(s, d), d, tables);
  if (!*ok) {
    hfree_terme(s);
    return nullptr;
  }
  return Hterme_supzero(s);
}

// Multiplies up to the highest total degree that the groups allow and no further. The result can
// still hold monomials over the budget of a group with fewer variables, so it has to go through
// cut afterwards, as Hmultrpoly does. An empty range returns null with ok still true.
Hterme* t_Hgroupcut::product(t_cctx* cctx, const Hterme* a, const Hterme* b, t_Hmulcb cb, bool* ok) const {
  *ok = true;
  const int lo = a->degmin + b->degmin;
  const int hi = std::min(highest(), a->degmax + b->degmax);
  if (hi < lo) return nullptr;
  if ((uint32_t)hi > g_homoginfo.degmax()) {
    zlk_runerror(cctx, 219, hi);
    *ok = false;
    return nullptr;
  }
  Hterme* s = Hterme_create(lo, hi);
  try {
    if (!Hterme_fmacc_range(cctx, s, a, b, cb, lo, hi)) s = nullptr;
  } catch (...) {
    hfree_terme(s);  // memory refused (error 436): the blocks made go
    throw;
  }
  return s;
}

// Null with ok true means that no degree of the product lies in the window, hence a zero product;
// null with ok false means that the window passed the maximum degree. Both series must be
// non-null.
Hterme* Hmultrterme(t_cctx* cctx, t_variable* v, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack, bool* ok) {
  int lo, hi;
  *ok = window(cctx, v, stack->getnivh(v), a->degmin, a->degmax, b->degmin, b->degmax, lo, hi);
  if (!*ok || hi < lo) return nullptr;
  Hterme* d = Hterme_create(lo, hi);
  *ok = Hterme_fmacc_range(cctx, d, a, b, cb, lo, hi);
  return d;
}

// Adds the kept degrees of a times b to d. VHOMOG must be truncated, as v is used without a test.
// When the window is empty, d stays as it was and the call succeeds.
bool Hterme_fmacctr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack) {
  t_variable* v = nullptr;
  Homogistronc(cctx, &v);
  int lo, hi;
  if (!window(cctx, v, stack->getnivh(v), a->degmin, a->degmax, b->degmin, b->degmax, lo, hi)) return false;
  if (hi < lo) return true;
  // d has to cover lo..hi before the blocks are accumulated. The series returned may be another
  // one, and d being a reference, the caller's pointer follows.
  d = Hterme_increasesize(d, lo, hi);
  return Hterme_fmacc_range(cctx, d, a, b, cb, lo, hi);
}

namespace {
// The variables must agree in order as well as in identity, because a monomial's exponents are
// found by position: (x, y) and (y, x) are refused with error 223.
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

// With neither kind of truncation this is the plain product. Otherwise one of them sets the window
// of degrees, VHOMOG first, and the groups then cut inside the blocks. Both operands are borrowed;
// the callers release them.
coef Hmultrpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b, const t_troncworkstack* stack) {
  t_variable* v = nullptr;
  const bool homog = Homogistronc(cctx, &v);
  const t_Hgroupcut groups(cctx, a.var, a.nvar, stack);
  if (!homog && !groups.active()) return Hmulpoly(cctx, a, b);
  if (!same_variables(cctx, a, b) || !a.serie || !b.serie) return coef_zero();
  bool ok = true;
  Hterme* s = nullptr;
  if (homog) {
    s = Hmultrterme(cctx, v, a.serie, b.serie, Hmulcb_homog(), stack, &ok);
  } else {
    s = groups.product(cctx, a.serie, b.serie, Hmulcb_homog(), &ok);
  }
  // Needed after both products, since a window limits the total degree alone. With a budget of 2
  // on x and y out of x, y, z, the block of degree 3 keeps xyz but loses x^2y. Without groups the
  // series passes through unchanged.
  if (ok && s) s = groups.cut(s, &ok);
  if (!ok || !s) return coef_zero();
  // The result gets its own copy of the variable list because callers may release a straight
  // afterwards.
  coef r = Hpoly_coef(Hpoly{Hvar_copy(a.var, a.nvar), s, a.nvar});
  // a cut may leave degree 0 alone: a number
  if (groups.active()) Hzlk_supzero(&r);
  return r;
}

coef Hcoef_multr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack,
                             int) {
  coef r = Hmultrpoly(cctx, coef_hpoly(*a), coef_hpoly(*b), stack);
  Hrelease2(a, keepa, b, keepb);
  return r;
}

// Adds the truncated product to d. With groups active the product is made apart and then added;
// with VHOMOG alone it is accumulated straight into d's series, which therefore must be a BH_HOMOG
// coefficient over the same variables in the same order.
void Hcoef_fmacctr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb,
                                     const t_troncworkstack* stack, int par) {
  const Hpoly& ah = coef_hpoly(a);
  if (t_Hgroupcut(cctx, ah.var, ah.nvar, stack).active()) {
    // the product cut before it meets d's own terms
    coef p = Hcoef_multr_homog_homog(cctx, &a, keepa, &b, keepb, stack, par);
    *d = zlk_addcoef(cctx, *d, 0, p, 0);
    return;
  }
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
  // An error costs d its earlier terms too: it becomes zero and doesn't keep its old value. The
  // operands are still released below.
  if (!ok) make_zero(d);
  Hrelease2(&a, keepa, &b, keepb);
}

// Takes over s and multiplies the blocks inside the window by c. For s in degrees 2..9, a budget
// of 6 and a least degree of 3, the result covers 3..6 and blocks 2, 7, 8 and 9 are freed with s.
// VHOMOG must exist.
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
    // Swapping moves the block without a copy and leaves s the unused one of r, so freeing s below
    // can't free a block that r now holds. A block whose product failed moves as well and goes
    // with r.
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
  if (!Homogistronc(cctx, nullptr)) {
    if (a->flag == BH_HOMOG) {
      Hpoly& h = coef_hpoly(*a);
      const t_Hgroupcut groups(cctx, h.var, h.nvar, stack);
      bool ok = true;
      // The cut comes before the multiplication, so no work is spent on dropped terms.
      if (groups.active() && h.serie) h.serie = groups.cut(h.serie, &ok);
      if (!ok || !h.serie) return make_zero(a);
      HmcoefC(a, c);
      if (groups.active()) Hzlk_supzero(a);
      return;
    }
    return HmcoefC(a, c);
  }
  if (a->flag != BH_HOMOG) return;
  Hpoly& h = coef_hpoly(*a);
  // A constant product doesn't combine VHOMOG's truncation with that of one of h's own variables:
  // error 470 is raised and a becomes zero.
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
  // HmcoeftrC works in place, so it needs a coefficient that this function may change, whatever
  // keepa says.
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
    // A block outside the degree window is emptied and counts as success. The upper bound applies
    // only when there is truncation work; the lower one applies either way.
    if ((w && degree > w->getnivh(v)) || degree < v->gettrdegmin()) {
      Hcoef_free(b);
      return true;
    }
  }
  // The block must be in the product's kind before the cell is looked up, because the cell is
  // chosen by b->kind after the conversion. A negative kind means that no product exists for the
  // pair.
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
  // flag tells a listed variable from a free one, which e can't do: a 0 in e may be a demanded
  // exponent 0 or no demand at all.
  std::vector<int> flag;
  std::vector<unsigned> e;
  int total = 0;    // sum of the listed degrees of homogeneous variables
  int matched = 0;  // homogeneous variables listed
  bool none = false;  // a variable outside h with a positive degree: no term qualifies
};
// For h in x, y, z and a list of x to 2 and z to 0, flag is (1, 0, 1), e is (2, 0, 0), total is 2
// and matched is 2. Each variable should be listed once, since a repeat would count again in total
// and matched. When none is set the other members are incomplete, so callers test it first.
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
// The initialisers are positional and must keep the order of t_Hmonops's members.
const t_Hmonops s_homogops = {Htake_homog, homog_table, Hzlk_supzero, homog_wrap, homog_callbacks};
}  // namespace

// Keeps the terms of a with exactly the listed exponents and multiplies them by c. The monomial is
// read before a is taken, as a may be gone afterwards.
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
  // Listing all variables fixes the total degree; listing some gives only a lower bound. For x, y,
  // z and a series in degrees 1..6, x^2 alone leaves degrees 2..6, while x^2yz leaves degree 4.
  const int lowest = m.matched == nvar ? m.total : std::max(s->degmin, m.total);
  const int highest = m.matched == nvar ? m.total : s->degmax;
  // Must come before the loops: with all variables listed, the single degree could lie outside the
  // series and Hterme_at would be asked for a block that isn't there.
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
      // Null flags stand for all variables being listed.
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

// Pairs each block of a with the blocks of b that can reach the listed total degree. That bounds
// the degree but not the single exponents, so the sum is filtered at the end by Hmultrmon_cst with
// the constant 1.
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
    // c is the degree b must bring. With total 5, all variables listed and b in degrees 0..4,
    // block 0 of a needs degree 5 and is skipped, while block 2 pairs with block 3 alone. With a
    // variable left free, block 2 pairs with blocks 3..4.
    const int c = m.total - d;
    const int wlo = m.matched == x.nvar ? c : std::max(c, y.serie->degmin);
    const int whi = m.matched == x.nvar ? c : y.serie->degmax;
    // This test also protects the view below, whose pointer is valid only for wlo inside b's
    // range.
    if (wlo < y.serie->degmin || wlo > y.serie->degmax || whi < wlo) continue;
    // views of one block of A and of B's blocks over the window: no copies
    Hterme av{d, d, &x.serie->tab[d - x.serie->degmin]};
    Hterme bv{wlo, whi, &y.serie->tab[wlo - y.serie->degmin]};
    t_Hmulcb_holder cb;
    ops.callbacks(*a, *b, cb);
    Hterme* p;
    if (tronc) {
      // The stack works in buf, so both must live until the product is made.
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
  // The wrapper copies a's variable list, so it has to run before the operands are dropped.
  coef res = ops.wrap(*a, *b, r);
  dropcoefs(a, keepa, b, keepb);
  // exactly the terms with the listed exponents
  return Hmultrmon_cst(cctx, &res, 0, cctx->get1(), 1, mon, ops);
}

coef Hcoef_multrmon_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par) {
  return Hmultrmon_pair(cctx, a, keepa, b, keepb, mon, par, s_homogops);
}
