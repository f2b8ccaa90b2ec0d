#include "blocks/homog/homog_expand.h"
#include "blocks/homog/homog.h"
#include "blocks/core/hterme.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/blocks.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/flat/flat.h"
#include "numbers/modes/modes.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_elemkernels.h"

bool g_zlk_homog_expand_direct = true;

namespace {

// The rank of stored element i of b, whatever its compaction.
int rank_of(const Hcoef& b, int i) {
  switch (b.compact) {
    case eBHTypeCompact_SHORTINDICE: return functor_eBHTypeCompact_SHORTINDICE::get(&b, i);
    case eBHTypeCompact_INDICE: return functor_eBHTypeCompact_INDICE::get(&b, i);
    default: return i;
  }
}
template <class T>
void exponents_of(const t_homogtabexp_base* t, int rank, const int* place, int nvar, int32_t* e) {
  const T* row = static_cast<const t_homogtabexp<T>*>(t)->getptr(rank);
  for (int j = 0; j < nvar; ++j) e[place[j]] = (int32_t)row[j];
}

// Block series of GMP integers and fractions, or of doubles, read as
// polynomials by the flat products: each non-zero element at its monomial's
// exponents.
class t_homogreader final : public zlk_flat::t_flatreader {
 public:
  t_homogreader(t_variable* const* vars, int n) : m_vars(vars), m_n(n) {
    t_cctx* ctx = t_cctx::getLocalCctx();
    for (int j = 0; j < n; ++j) m_byorder[j] = j;
    std::sort(m_byorder, m_byorder + n, [&](int x, int y) { return polynome_cmpvar(ctx, vars[x], vars[y]) < 0; });
    for (int j = 0; j < n; ++j) m_place[j] = j;
  }
  bool reads(const coef& c) const override {
    if (c.flag != BH_HOMOG) return false;
    const Hpoly& h = coef_hpoly(c);
    if (!h.serie || h.nvar != m_n) return false;
    for (int k = 0; k < m_n; ++k)
      if (h.var[k] != m_vars[k]) return false;
    return true;
  }
  int nvar() const override { return m_n; }
  t_variable* var(int i) const override { return m_vars[i]; }
  bool terms(const coef& c, std::vector<int32_t>& e, std::vector<const __mpz_struct*>& num,
             std::vector<const __mpz_struct*>& den) const override {
    const size_t at = num.size();
    return gather(
        c, e, at, [](int kind) { return kind == BH_INTMP || kind == BH_RATMP; },
        [&](const Hcoef& b, int i) {
          if (b.kind == BH_INTMP) {
            const __mpz_struct* z = static_cast<const __mpz_struct*>(b.data) + i;
            if (mpz_sgn(z) == 0) return false;
            num.push_back(z);
            den.push_back(nullptr);
            return true;
          }
          const __mpq_struct* q = static_cast<const __mpq_struct*>(b.data) + i;
          if (mpq_sgn(q) == 0) return false;
          num.push_back(mpq_numref(q));
          den.push_back(mpz_cmp_ui(mpq_denref(q), 1) == 0 ? nullptr : mpq_denref(q));
          return true;
        },
        [&](const std::vector<uint32_t>& by) {
          permute(num, at, by);
          permute(den, at, by);
        });
  }
  bool reals(const coef& c, std::vector<int32_t>& e, std::vector<double>& v) const override {
    const size_t at = v.size();
    return gather(
        c, e, at, [](int kind) { return kind == BH_DBL; },
        [&](const Hcoef& b, int i) {
          const double x = static_cast<const double*>(b.data)[i];
          if (x == 0.0) return false;
          v.push_back(x);
          return true;
        },
        [&](const std::vector<uint32_t>& by) { permute(v, at, by); });
  }

 private:
  // The elements of c's blocks that take(b, i) keeps (it appends them), their
  // exponents appended to e (at of them before), then put in ascending
  // lexicographic order with the variables in the context's order, order(by)
  // given the permutation of those past at; false for a block of a kind that
  // kinds() refuses.
  template <class KINDS, class TAKE, class ORDER>
  bool gather(const coef& c, std::vector<int32_t>& e, size_t at, KINDS&& kinds, TAKE&& take, ORDER&& order) const {
    const Hterme* s = coef_hpoly(c).serie;
    const size_t w = (size_t)m_n;
    bool dense = true;  // no block compacted
    for (int k = 0; k < s->getlen(); ++k) {
      const Hcoef& b = s->tab[k];
      if (!b.data || b.kind == 0 || b.count <= 0) continue;
      if (!kinds(b.kind)) return false;
      const int d = s->degmin + k;
      if (!g_homoginfo.Hrequest_tab_exp(d) || !g_homoginfo.Hgettabexpb(d)) return false;
      dense = dense && b.compact == eBHTypeCompact_NO;
    }
    if (m_n == 2 && dense) return gather2(s, e, take);
    size_t n = 0;
    for (int k = 0; k < s->getlen(); ++k) {
      const Hcoef& b = s->tab[k];
      if (!b.data || b.kind == 0 || b.count <= 0) continue;
      const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(s->degmin + k);
      for (int i = 0; i < b.count; ++i) {
        if (!take(b, i)) continue;
        ++n;
        const size_t x = e.size();
        e.resize(x + w);
        if (t->get_size_storage() == 1) exponents_of<uint8_t>(t, rank_of(b, i), m_place, m_n, &e[x]);
        else exponents_of<uint16_t>(t, rank_of(b, i), m_place, m_n, &e[x]);
      }
    }
    std::vector<uint32_t> by(n);
    for (uint32_t i = 0; i < n; ++i) by[i] = i;
    const int32_t* base = e.data() + at * w;
    auto less = [&](uint32_t x, uint32_t y) {
      for (int j = 0; j < m_n; ++j) {
        const int32_t ex = base[x * w + (size_t)m_byorder[j]], ey = base[y * w + (size_t)m_byorder[j]];
        if (ex != ey) return ex < ey;
      }
      return false;
    };
    if (std::is_sorted(by.begin(), by.end(), less)) return true;
    std::sort(by.begin(), by.end(), less);
    const std::vector<int32_t> es(e.begin() + (ptrdiff_t)(at * w), e.end());
    for (size_t i = 0; i < n; ++i)
      std::copy_n(es.begin() + (ptrdiff_t)(by[i] * w), w, e.begin() + (ptrdiff_t)((at + i) * w));
    order(by);
    return true;
  }
  // gather() for two variables and blocks not compacted, whose element r
  // of degree d is (r, d - r): the elements walked in the order the product
  // takes them, the leading variable's exponent first, then the degree
  // (gathered by degree, they were sorted: a sixth of the reading of a
  // product of leaves of about 60 numbers each).
  template <class TAKE>
  bool gather2(const Hterme* s, std::vector<int32_t>& e, TAKE&& take) const {
    const bool first = m_byorder[0] == 0;  // x^r y^(d-r): r leads, else d - r
    const int len = s->getlen(), top = s->degmin + len - 1;
    for (int lead = 0; lead <= top; ++lead)
      for (int k = std::max(0, lead - s->degmin); k < len; ++k) {
        const Hcoef& b = s->tab[k];
        if (!b.data || b.kind == 0 || b.count <= 0) continue;
        const int d = s->degmin + k, r = first ? lead : d - lead;
        if (!take(b, r)) continue;
        e.push_back(r);
        e.push_back(d - r);
      }
    return true;
  }
  // v past at put in the order by
  template <class T>
  static void permute(std::vector<T>& v, size_t at, const std::vector<uint32_t>& by) {
    const std::vector<T> old(v.begin() + (ptrdiff_t)at, v.end());
    for (size_t i = 0; i < by.size(); ++i) v[at + i] = old[by[i]];
  }
  t_variable* const* m_vars;
  int m_n;
  int m_byorder[zlk_flat::kMaxVars], m_place[zlk_flat::kMaxVars];
};

// The sum of the blocks of s as a recursive polynomial (sparse or dense, as
// the context's mode makes the products) built in one pass, as the products
// and sums of the element-by-element expansion give it: each element, brought to the
// context's numeric mode, placed at its monomial's exponents in the context's
// order of the variables. false, with nothing done, for another target or
// more variables than the builder takes; *out zero after an error.
bool expand_direct(const Hterme* s, int nvar, t_variable** var, char target, coef* out) {
  if ((target != BH_POLY && target != BH_POLP) || nvar < 1 || nvar + 1 > zlk_flat::kMaxVars) return false;
  t_cctx* ctx = t_cctx::getLocalCctx();
  // the products and sums of the monomials take the form of the context's mode
  const int mode = ctx->getMode();
  if (mode != ZLK_MODE_POLY && mode != ZLK_MODE_POLP && mode != ZLK_MODE_POLH) return false;
  // level l (1..nvar) of the builder: the l-th variable in the context's order
  zlk_flat::t_flatvars fv;
  fv.n = nvar + 1;
  fv.v[0] = nullptr;
  int byorder[zlk_flat::kMaxVars], order[zlk_flat::kMaxVars], place[zlk_flat::kMaxVars];
  for (int j = 0; j < nvar; ++j) byorder[j] = j;
  std::sort(byorder, byorder + nvar, [&](int x, int y) { return polynome_cmpvar(ctx, var[x], var[y]) < 0; });
  for (int l = 0; l < nvar; ++l) {
    fv.v[l + 1] = var[byorder[l]];
    place[byorder[l]] = l + 1;
  }
  for (int l = 0; l <= nvar; ++l) order[l] = l;
  const size_t w = (size_t)nvar + 1;
  std::vector<int32_t> exps;
  std::vector<coef> nums;
  auto drop = [&] {
    for (coef& c : nums) annulcoef(&c);
    *out = coef_zero();
    return true;
  };
  for (int k = 0; s && k < s->getlen(); ++k) {
    const Hcoef& b = s->tab[k];
    if (!b.data) continue;
    const int d = s->degmin + k;
    if (!g_homoginfo.Hrequest_tab_exp(d)) return drop();
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
    if (!t) return drop();
    auto put = [&](coef term, int i) {
      const size_t at = exps.size();
      exps.resize(at + w, 0);
      if (t->get_size_storage() == 1) exponents_of<uint8_t>(t, rank_of(b, i), place, nvar, &exps[at]);
      else exponents_of<uint16_t>(t, rank_of(b, i), place, nvar, &exps[at]);
      nums.push_back(term);
    };
    const t_coef_vtable& rec = coef_kindrec(b.kind);
    if (b.kind == BH_DBL && rec.Hcoef_extractcopy == zlk_Hcoef_extractcopy_reel<double*> &&
        rec.Hcoef_cmp_egal0_indice == zlk_Hcoef_cmp_egal0_indice_Hcoef<double*> &&
        modenum_keeps(BH_DBL, ctx->getModenum())) {
      // doubles the mode keeps, through the kind's own kernels read in
      // place: each element's copy is itself, converted to nothing
      const double* v = static_cast<const double*>(b.data);
      for (int i = 0; i < b.count; ++i)
        if (v[i] != 0.0) put(doublcoef(v[i]), i);
      continue;
    }
    // zeros, many in the blocks of sparse series, are passed over unread
    auto zero = rec.Hcoef_cmp_egal0_indice;
    if (zero == coefvtable_default_Hcoef_cmp_egal0_indice) zero = nullptr;
    for (int i = 0; i < b.count; ++i) {
      if (zero && zero(&b, i)) continue;
      coef term = Hextractcopy(&b, i);
      if (zlk_errorflag()) return annulcoef(&term), drop();
      const bool converts = modenum_converts(term.flag, ctx->getModenum());
      modenum_convert(ctx, &term);  // reports the element the mode cannot take
      if (!converts || zlk_errorflag()) return annulcoef(&term), drop();
      if (!zlk_iszero(term)) put(term, i);
    }
  }
  // the builder takes the monomials in ascending lexicographic order
  std::vector<uint32_t> by((size_t)nums.size());
  for (uint32_t i = 0; i < by.size(); ++i) by[i] = i;
  std::sort(by.begin(), by.end(), [&](uint32_t x, uint32_t y) {
    return std::lexicographical_compare(&exps[x * w + 1], &exps[x * w + w], &exps[y * w + 1], &exps[y * w + w]);
  });
  zlk_flat::t_termbuilder<coef> built(fv, order, nvar + 1, mode != ZLK_MODE_POLY);
  for (uint32_t i : by) built.add(&exps[i * w], nums[i]);
  *out = built.finish();
  return true;
}

// The sum of the blocks of s over nvar variables expanded into monomials of
// kind target under the current context, the exponent table of each degree d
// given by table(d) (null after an error); zero after an error. direct: into
// the recursive forms in one pass where it can (expand_direct).
template <class T>
coef expand_terme(const Hterme* s, int nvar, t_variable** var, char target, const char* caller, T table,
                  bool direct = false) {
  if (!s) return coef_zero();
  // the tables rank the monomials of the declared variables: a series over
  // another count of variables has no table to be read with
  if (nvar != g_homoginfo.nvar()) {
    zlk_runerror(215, nvar);
    return coef_zero();
  }
  coef sum = coef_zero();
  if (direct && expand_direct(s, nvar, var, target, &sum)) return sum;
  for (int k = 0; k < s->getlen(); ++k) {
    const Hcoef& b = s->tab[k];
    if (!b.data) continue;
    const t_homogtabexp_base* t = table(s->degmin + k);
    if (!t) break;
    auto cell = coef_kindrec(b.kind).Hcoef_2modes[b.compact][t->get_size_storage()];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_2modes, caller)) break;
    coef p = cell(target, nvar, &b, var, t);
    if (zlk_errorflag()) {
      annulcoef(&p);
      break;
    }
    sum = addcoef(sum, p);
  }
  if (zlk_errorflag()) annulcoef(&sum);
  return sum;
}
coef expand(const Hpoly& h, char target, const char* caller) {
  return expand_terme(h.serie, h.nvar, h.var, target, caller, [](int d) -> const t_homogtabexp_base* {
    return g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
  }, g_zlk_homog_expand_direct);
}

// Under a private copy of the current context in representation mode `mode`.
template <class F>
coef in_mode(int mode, F f) {
  t_cctx local;
  local.pushandcopyLocalCctx(t_cctx::getLocalCctx());
  local.setMode(mode);
  coef r = f();
  local.popLocalCctx();
  return r;
}

}  // namespace

coef homogenetopl(coef* c) {
  coef r = expand(coef_hpoly(*c), (char)mode_getcoefflag(nullptr), "homogenetopl");
  if (zlk_errorflag()) return coef_zero();
  annulcoef(c);
  return zlk_iszero(r) ? r : supzero(r);
}

coef homogene_expanded(const coef& c) {
  coef r = expand(coef_hpoly(c), (char)mode_getcoefflag(nullptr), "homogene_expanded");
  if (zlk_errorflag()) return coef_zero();
  return zlk_iszero(r) ? r : supzero(r);
}

coef homogenetocr(const coef& c) {
  return in_mode(ZLK_MODE_POLY, [&] { return expand(coef_hpoly(c), BH_POLY, "homogenetocr"); });
}

void changcoef_plein(coef* c) {
  switch (c->flag) {
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) changcoef_plein(&t->c);
      return;
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) changcoef_plein(p.getcoef(d));
      return;
    }
    case BH_HOMOG: {
      coef r = homogenetopl(c);
      if (!zlk_errorflag()) *c = r;
      return;
    }
    default: return;
  }
}

namespace {
// invhomogene(s): the series back in recursive form, its descriptor rebuilt
// without homogeneous variables.
void invhomog_serie(t_cctx* cctx, t_serie* s) {
  coef c = s->movecoef(1);
  changcoef_plein(&c);
  if (!zlk_errorflag() && cctx->getMode() == ZLK_MODE_POLY) pleintocreu(&c, 0);
  s->set(cctx, c);
}

// The recursive forms of a kind-5 value that the representation conversions
// ask for; the value stays its owner's.
coef homog_tosparse(coef c) { return homogenetocr(c); }
coef homog_todense(coef c) { return homogenetoplein(c); }
}  // namespace

coef homogenetoplein(const coef& c) {
  return in_mode(ZLK_MODE_POLP, [&] {
    coef copy = copycoef(c);
    coef r = homogenetopl(&copy);
    if (zlk_errorflag()) annulcoef(&copy);
    return r;
  });
}

coef HDAL2modes(const HDALcoef& h, char target) {
  return expand_terme(h.serie, h.nvar, h.var, target, "HDAL2modes", [&](int d) -> const t_homogtabexp_base* {
    const t_homogtabexp_base* t = HDALrequest_tab_exp(d, h.altsum, h.parity);
    // a block of a class without monomials cannot exist: the declarations
    // changed under the value
    if (!t) zlk_runerror(441);
    return t;
  });
}
coef HDAL2cr(const HDALcoef& h) { return in_mode(ZLK_MODE_POLY, [&] { return HDAL2modes(h, BH_POLY); }); }
coef HDAL2plein(const HDALcoef& h) { return in_mode(ZLK_MODE_POLP, [&] { return HDAL2modes(h, BH_POLP); }); }

void HDALinv(coef* c) {
  switch (c->flag) {
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) HDALinv(p.getcoef(d));
      return;
    }
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) HDALinv(&t->c);
      return;
    case BH_HDAL: break;
    default: return;
  }
  const HDALcoef& h = coef2type<HDALcoef>(*c);
  coef r;
  switch (const int m = t_cctx::getLocalCctx()->getMode()) {
    case ZLK_MODE_POLY: r = HDAL2cr(h); break;
    case ZLK_MODE_POLP:
    case ZLK_MODE_POLH:
      // expanded densely, then into homogeneous blocks: monomials are not
      // multiplied as blocks
      r = HDAL2plein(h);
      if (m == ZLK_MODE_POLH && !zlk_errorflag()) zlk_homog_coef(&r);
      break;
    default:
      // the numeric polynomial modes hold no blocks: the value stays as it is
      return zlk_runerror(473, "HDALinv");
  }
  if (zlk_errorflag()) return annulcoef(&r), void();
  annulcoef(c);
  *c = r;
}

void homog_expand_cells(t_coef_vtable& r) {
  r.pleintocreu = homog_tosparse;
  r.creutoplein = homog_todense;
}

void homog_expand_register() { zlk_serie_setinvhomogene(invhomog_serie); }

std::unique_ptr<zlk_flat::t_flatreader> homog_flatreader(t_variable* const* vars, int n) {
  if (n < 1 || n > zlk_flat::kMaxVars) return nullptr;
  return std::make_unique<t_homogreader>(vars, n);
}
