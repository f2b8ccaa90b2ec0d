// The dense residue polynomial kinds 62, 57 and 60: conversions to and from
// the polynomials modulo p of the modular library and from the GMP-integer
// polynomials, the gcd, extended-gcd and factorization entries, and the
// registration of the generic dense-polynomial cells on each width.
// the residue steps before any polynomial template
#include "algebra/intmod/polrdintmod.h"
#include <algorithm>
#include <list>
#include <vector>
#include "algebra/intmod/intmod.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/division.h"
#include "numeric/arrays/arrays.h"
#include "output/affpolr.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_degrees.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_evalnum.h"
#include "polynomials/polr_leaf.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_numtheory.h"
#include "polynomials/polr_poleval.h"
#include "polynomials/polr_queries.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_support.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"

namespace {

template <class T>
using K = t_intmodcoef<T>;
template <class T>
using P = t_polrdintmod<T>;

}  // namespace

// ---- the class ----
template <class T>
t_polrdintmod<T> t_polrdintmod_init_set1(t_variable* x, int d) {
  T one = zlk_modscalar<T>().one();
  t_polrdintmod<T> p;
  p.init_set(one, x, d);
  return p;
}

template <class T>
void t_polrdintmod<T>::from_upoldintmod(t_variable* x, const t_upoly& u) {
  this->setempty();
  if (u.getdegree() < 0) return;
  this->init_set(x, 0, u.getdegree());
  u.copyto(this->getarray());
  this->remove0();
}

template <class T>
typename t_polrdintmod<T>::t_upoly t_polrdintmod<T>::to_upoldintmod(t_cctx* ctx) const {
  const t_modscalar1<T> m = zlk_modscalar<T>(ctx);
  if (zlk_iszero(*this) || this->getdegreemax() < 0) {
    t_upoly z(0, m);
    return z;
  }
  const int lo = std::max(0, this->getdegreemin());
  t_upoly u(this->getdegreemax(), m, this->getarray() + (lo - this->getdegreemin()), lo);
  // an untrimmed top cell would hand the library a zero leading coefficient
  u.update_degreemax();
  return u;
}

template <class T>
void t_polrdintmod<T>::convertmodenumcopy_polrdintmpcoef(const t_polrdintmp& p) {
  this->setempty();
  if (zlk_iszero(p)) return;
  const t_modscalar1<T> m = zlk_modscalar<T>();
  this->init_set(p.getvar(), p.getdegreemin(), p.getdegreemax());
  T* d = this->getarray();
  for (auto it = p.getiter(); it.end(); it.next(), ++d) *d = t_intmodinfo::from_ext<T>(*it.getcoef(), m);
  // a coefficient divisible by p at either end leaves no cell
  this->remove0();
}

template <class T>
coef move2coef(t_polrdintmod<T> p) {
  if (zlk_iszero(p)) return coef_zero();
  if (p.getdegreemin() == 0 && p.getdegreemax() == 0) {
    const coef c = K<T>::copy2coef(*p.getcoef(0));
    p.clear();
    return c;
  }
  coef c = coef_zero();
  polrdimm_castcoef_an(c, t_polrdintmod<T>::kind, &p);
  return c;
}
template <class T>
coef copy2coef(const t_polrdintmod<T>& p) {
  t_polrdintmod<T> d;
  copy(d, p);
  return move2coef(d);
}

// ---- conversion of the GMP-integer polynomials ----
namespace {
template <class T>
coef reduced(const coef& c) {
  t_polrdintmod<T> p;
  p.convertmodenumcopy_polrdintmpcoef(coef2type<t_polrdintmp>(c));
  return move2coef(p);
}
}  // namespace

coef polrdintmp_convertmodenumcopy_intmodp_coef(coef c) {
  const t_cctx* ctx = t_cctx::getLocalCctx();
  const t_intmodinfo* info = ctx ? ctx->cgetIntModInfo() : nullptr;
  const uint64_t w = info ? info->gettypesize() : 0;
  switch (w) {
    case 1: return reduced<unsigned char>(c);
    case 2: return reduced<unsigned short>(c);
    case 4: return reduced<unsigned int>(c);
    case 0:
      // mode 7 entered without a modulus: as the residues themselves do
      zlk_runerror(ZLK_ERR_INTMOD_NOMODULUS);
      return coef_zero();
  }
  zlk_iceerror(1017, "polrdintmp_convertmodenum_intmodp_coef", (int)w);
}
void polrdintmp_convertmodenum_intmodp_coef(coef* c) {
  const coef r = polrdintmp_convertmodenumcopy_intmodp_coef(*c);
  annulcoef(c);
  *c = r;
}

// ---- gcd, extended gcd, factorization ----
namespace {
// The column's refusal: its error naming both kinds, zero results.
coef refused_gcd(t_cctx* ctx, int a, int b) {
  zlk_runerror(ctx, 662, coef_kindword(a), coef_kindword(b));
  return coef_zero();
}
void refused_gcdext(t_cctx* ctx, int a, int b, coef* g, coef* u, coef* v) {
  zlk_runerror(ctx, 663, coef_kindword(a), coef_kindword(b));
  *g = *u = *v = coef_zero();
}
// The library's polynomials start at degree 0: a negative power has no
// place there.
template <class T>
bool nonnegative(const coef& a) {
  return coef2type<P<T>>(a).getdegreemin() >= 0;
}
// Two polynomials the library can take together: one variable, no negative
// power.
template <class T>
bool readable(const coef& a, const coef& b) {
  return coef2type<P<T>>(a).getvar() == coef2type<P<T>>(b).getvar() && nonnegative<T>(a) && nonnegative<T>(b);
}
// b, a residue, as a polynomial of degree 0 in a's variable.
template <class T>
P<T> constant_in(const coef& a, const coef& b) {
  T r;
  K<T>::coef2data(r, b);
  P<T> p;
  p.init_set(r, coef2type<P<T>>(a).getvar(), 0);
  return p;
}
// Whether the library's form of p, every degree from 0 up, may be built (a far
// lowest power widens it); else a run-time error.
template <class T>
bool library_fits(const t_polrdintmod<T>& p) {
  return zlk_iszero(p) || zlk_densespan_fits(0, p.getdegreemax(), sizeof(T));
}
// A polynomial of the library as a coefficient in x.
template <class T>
coef tocoef(t_variable* x, const simodp::t_upolymodp<T>& u) {
  P<T> p;
  p.from_upoldintmod(x, u);
  return move2coef(p);
}
}  // namespace

template <class T>
coef polrdintmod_gcd(t_cctx* ctx, const t_polrdintmod<T>& a, const t_polrdintmod<T>& b) {
  if (!library_fits(a) || !library_fits(b)) return coef_zero();
  const simodp::t_upolymodp<T> ua = a.to_upoldintmod(ctx), ub = b.to_upoldintmod(ctx);
  coef r = tocoef(a.getvar(), ua.gcd(ub));
  if (r.flag != t_polrdintmod<T>::kind) {
    annulcoef(&r);
    r = copycoef(coef_cctx_get1(ctx));
  }
  return r;
}

template <class T>
void polrdintmod_gcdext(t_cctx* ctx, const t_polrdintmod<T>& a, const t_polrdintmod<T>& b, coef* g, coef* u,
                        coef* v) {
  *g = *u = *v = coef_zero();
  if (!library_fits(a) || !library_fits(b)) return;
  const simodp::t_upolymodp<T> ua = a.to_upoldintmod(ctx), ub = b.to_upoldintmod(ctx);
  simodp::t_upolymodp<T> G, U, V;
  ua.gcdext(ub, G, U, V);
  *g = tocoef(a.getvar(), G);
  *u = tocoef(a.getvar(), U);
  *v = tocoef(a.getvar(), V);
}

namespace {
// (M, M): both in one variable.
template <class T>
coef polrdintmod_gcd_coef(t_cctx* ctx, const coef* a, const coef* b) {
  if (!readable<T>(*a, *b)) return refused_gcd(ctx, a->flag, b->flag);
  return polrdintmod_gcd(ctx, coef2type<P<T>>(*a), coef2type<P<T>>(*b));
}
template <class T>
coef polrdintmod_gcd_cst_coef(t_cctx* ctx, const coef* a, const coef* b) {
  if (!nonnegative<T>(*a)) return refused_gcd(ctx, a->flag, b->flag);
  P<T> c = constant_in<T>(*a, *b);
  coef r = polrdintmod_gcd(ctx, coef2type<P<T>>(*a), c);
  c.clear();
  return r;
}
template <class T>
coef cst_gcd_polrdintmod_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return polrdintmod_gcd_cst_coef<T>(ctx, b, a);
}
template <class T>
void polrdintmod_gcdext_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  if (!readable<T>(*a, *b)) return refused_gcdext(ctx, a->flag, b->flag, g, u, v);
  polrdintmod_gcdext(ctx, coef2type<P<T>>(*a), coef2type<P<T>>(*b), g, u, v);
}
template <class T>
void polrdintmod_gcdext_cst_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  if (!nonnegative<T>(*a)) return refused_gcdext(ctx, a->flag, b->flag, g, u, v);
  P<T> c = constant_in<T>(*a, *b);
  polrdintmod_gcdext(ctx, coef2type<P<T>>(*a), c, g, u, v);
  c.clear();
}
template <class T>
void cst_gcdext_polrdintmod_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  polrdintmod_gcdext_cst_coef<T>(ctx, b, a, g, v, u);
}

// Whether the dense series polynomial s, rebuilt in POLPV, is a polynomial of
// kind M or a residue of its width: one in several variables stays a series
// polynomial, and dispatching on it would come back here.
template <class T>
bool univariate(const coef& s) {
  return s.flag == t_polrdintmod<T>::kind || s.flag == K<T>::getFlag();
}

// run(c, b) in the POLPV scope c, b the series polynomial s rebuilt there,
// when b is univariate; false, nothing run, otherwise. changed: whether the
// scope changed the mode, so that results go back in the caller's order.
template <class T, class F>
bool with_rebuilt(t_cctx* ctx, const coef* s, bool& changed, F run) {
  t_switchcctx2POLPV scope(ctx);
  t_cctx* c = scope.getcctx();
  changed = scope.ismodechanged();
  coef b = coef_zero();
  polr_convert_from_coef(c, b, coef2type<polplein>(*s));
  const bool ok = univariate<T>(b);
  if (ok) run(c, &b);
  annulcoef(&b);
  return ok;
}

// (M, 4) with the polynomial m and the series polynomial s; the errors name
// the kinds in the caller's order.
template <class T>
coef gcd_polplein(t_cctx* ctx, const coef* m, const coef* s, bool swapped) {
  coef r = coef_zero();
  bool changed;
  if (!with_rebuilt<T>(ctx, s, changed, [&](t_cctx* c, coef* b) { r = coef_rec(*m).gcd[coef_col(*b)](c, m, b); }))
    return swapped ? refused_gcd(ctx, s->flag, m->flag) : refused_gcd(ctx, m->flag, s->flag);
  return changed ? ordoncoef(ctx, r) : r;
}
template <class T>
coef polrdintmod_gcd_polplein_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return gcd_polplein<T>(ctx, a, b, false);
}
template <class T>
coef polplein_gcd_polrdintmod_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return gcd_polplein<T>(ctx, b, a, true);
}
template <class T>
void gcdext_polplein(t_cctx* ctx, const coef* m, const coef* s, coef* g, coef* u, coef* v, bool swapped) {
  bool changed;
  if (!with_rebuilt<T>(ctx, s, changed,
                       [&](t_cctx* c, coef* b) { coef_rec(*m).gcdext[coef_col(*b)](c, m, b, g, u, v); })) {
    if (swapped) refused_gcdext(ctx, s->flag, m->flag, g, u, v);
    else refused_gcdext(ctx, m->flag, s->flag, g, u, v);
    return;
  }
  if (changed)
    for (coef* r : {g, u, v}) *r = ordoncoef(ctx, *r);
}
template <class T>
void polrdintmod_gcdext_polplein_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  gcdext_polplein<T>(ctx, a, b, g, u, v, false);
}
template <class T>
void polplein_gcdext_polrdintmod_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  gcdext_polplein<T>(ctx, b, a, g, v, u, true);
}
// (C, 4): the entry (4, C) with the operands and the cofactors exchanged.
void cst_gcdext_polplein_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  polplein_gcdext_cst_coef(ctx, b, a, g, v, u);
}
}  // namespace

template <class T>
void polrdintmod_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities) {
  factors = multiplicities = nullptr;
  if (!nonnegative<T>(*c)) return zlk_runerror(ctx, 1562, "coef_factor");
  const P<T>& p = coef2type<P<T>>(*c);
  std::list<simodp::t_upolymodp<T>> fl;
  std::list<int> ml;
  p.to_upoldintmod(ctx).factor(fl, ml);
  // by degree, then by residues from the highest degree down, so that a
  // factorization reads the same in every run whatever order the search met
  // its factors in
  std::vector<std::pair<simodp::t_upolymodp<T>, int>> sorted;
  auto m = ml.begin();
  for (auto& f : fl) sorted.emplace_back(std::move(f), *m++);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.first.degree != b.first.degree) return a.first.degree < b.first.degree;
    for (int i = a.first.degree; i >= 0; --i)
      if (a.first.get_to_ext(i) != b.first.get_to_ext(i)) return a.first.get_to_ext(i) < b.first.get_to_ext(i);
    return false;
  });
  fl.clear();
  ml.clear();
  for (auto& [f, e] : sorted) {
    fl.push_back(std::move(f));
    ml.push_back(e);
  }
  const int32_t n = (int32_t)fl.size();
  t_tableau* fa = creeinit_tab(n);
  t_tableau* mu = fa ? creeinit_tab(n) : nullptr;
  if (!fa || !mu) {
    if (fa) delete_tab(fa);
    return;
  }
  int32_t k = 0;
  for (const auto& f : fl) init_elt_tab_idc(fa, zlk_idcoef_createid(tocoef(p.getvar(), f)), k++);
  // the multiplicities are integers, not residues
  t_cctx local;
  local.pushandcopyLocalCctx(ctx ? ctx : t_cctx::getLocalCctx());
  local.setModenum(NUMRATMP);
  k = 0;
  for (int m : ml) init_elt_tab_idc(mu, new t_constante(nullptr, m), k++);
  local.popLocalCctx();
  factors = fa;
  multiplicities = mu;
}

// ---- registration ----
namespace {
template <class T>
void coefpolrdintmod_vtable_init_tmpl(int m) {
  typedef P<T> Q;
  P<T>::setFlag(m);
  const int c = K<T>::getFlag();
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[m];
  r.name = "POLRDINTMODT";
  zlk_polrgen_vtable_init<Q>((char)m);
  r.cmpeq[m] = &polrd_cmp_egal_coef<Q, Q>;
  // never equal to a residue: a constant is stored as its residue
  r.cmpeq[c] = egal_t_coef_default;
  t[c].cmpeq[m] = egal_t_coef_default;
  r.modeconvert = polrdimm_modeconvert_coef;
  r.creutoplein = &polr_copycoef<Q>;
  r.countcoef = &polrimm_count_coef<Q>;
  r.cmpeq[BH_POLP] = &polrimm_cmp_egal_polrgen_coef<Q>;
  t[BH_POLP].cmpeq[m] = &polrgen_cmp_egal_polrimm_coef<Q>;
  r.evalcoef_num = &polrimm_evalcoef_num_coef<Q>;
  r.convertmodenum[NUMINTMOD] = polr_self;
  r.convertmodenumcopy[NUMINTMOD] = &polr_copycoef<Q>;
  r.ord = &polrd_ord_coef<Q>;
  r.foreach_cmtabanstat = &polrd_statcoef<Q>;
  r.poleval_init = &polrdimm_poleval_init<Q>;
  r.poleval_fill = &polrdimm_poleval_fill<Q>;
  r.pseudo_div_rec = &polrdimm_pseudo_div_rec_coef<Q>;
  zlk_polr_vtable_init_support<Q>(m);
  // sums, products whole and truncated, dest += x*y, with the residues of
  // the same width and the dense series polynomial
  polr_register_detail::sums<Q, T>(m, c, BH_POLP, &polr_add_polr<Q>, &polp_add_polr<Q>, &polr_add_polp<Q>);
  // divided by a residue: the product by its inverse, as the other kinds
  coef_vtable_meetnumber(c, m, {.division = {nullptr, &pol_div_pol_cst_coef}});
  r.factorize = &polrdintmod_factorize<T>;
  r.gcd[m] = &polrdintmod_gcd_coef<T>;
  r.gcd[BH_POLP] = &polrdintmod_gcd_polplein_coef<T>;
  t[BH_POLP].gcd[m] = &polplein_gcd_polrdintmod_coef<T>;
  r.gcd[c] = &polrdintmod_gcd_cst_coef<T>;
  t[c].gcd[m] = &cst_gcd_polrdintmod_coef<T>;
  r.gcdext[m] = &polrdintmod_gcdext_coef<T>;
  r.gcdext[BH_POLP] = &polrdintmod_gcdext_polplein_coef<T>;
  t[BH_POLP].gcdext[m] = &polplein_gcdext_polrdintmod_coef<T>;
  t[BH_POLP].gcdext[BH_POLP] = &polplein_gcdext_polplein_coef;
  t[BH_POLP].gcdext[c] = &polplein_gcdext_cst_coef;
  t[c].gcdext[BH_POLP] = &cst_gcdext_polplein_coef;
  r.gcdext[c] = &polrdintmod_gcdext_cst_coef<T>;
  t[c].gcdext[m] = &cst_gcdext_polrdintmod_coef<T>;
}
}  // namespace

void coefpolrdintmod_vtable_init() {
  coefpolrdintmod_vtable_init_tmpl<unsigned char>(BH_POLRDINTMODT8);
  coefpolrdintmod_vtable_init_tmpl<unsigned short>(BH_POLRDINTMODT16);
  coefpolrdintmod_vtable_init_tmpl<unsigned int>(BH_POLRDINTMODT32);
  t_coef_vtable& z = g_zlk_coef_vtable[BH_POLRDINTMP];
  z.convertmodenum[NUMINTMOD] = polrdintmp_convertmodenum_intmodp_coef;
  z.convertmodenumcopy[NUMINTMOD] = polrdintmp_convertmodenumcopy_intmodp_coef;
}

#define ZLK_POLRDINTMOD_INSTANCES(T)                                                                        \
  template t_polrdintmod<T> t_polrdintmod_init_set1<T>(t_variable*, int);                                   \
  template coef move2coef<T>(t_polrdintmod<T>);                                                             \
  template coef copy2coef<T>(const t_polrdintmod<T>&);                                                      \
  template struct t_polrdintmod<T>;                                                                         \
  template coef polrdintmod_gcd<T>(t_cctx*, const t_polrdintmod<T>&, const t_polrdintmod<T>&);              \
  template void polrdintmod_gcdext<T>(t_cctx*, const t_polrdintmod<T>&, const t_polrdintmod<T>&, coef*, coef*, \
                                      coef*);                                                               \
  template void polrdintmod_factorize<T>(t_cctx*, const coef*, t_idcommon*&, t_idcommon*&);
ZLK_POLRDINTMOD_INSTANCES(unsigned char)
ZLK_POLRDINTMOD_INSTANCES(unsigned short)
ZLK_POLRDINTMOD_INSTANCES(unsigned int)
#undef ZLK_POLRDINTMOD_INSTANCES
