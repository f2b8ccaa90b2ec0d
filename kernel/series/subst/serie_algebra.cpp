// Entry points of series for substitution, roots, Euclidean division and gcd:
// what each checks and how it prepares its operands before the work is done
// elsewhere.
#include <cmath>
#include <exception>
#include <cstdio>
#include <vector>
#include <mpfr.h>
#include "coef/coefkind.h"
#include "coef/division.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/values/constante.h"
#include "series/trunc/epsrewrite.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/exponents.h"
#include "series/fractions/fraction.h"
#include "series/values/serie.h"
#include "series/recpoly/ordoncoef.h"
#include "series/subst/serie_gcdmodp.h"
#include "series/subst/serie_subst.h"

t_variable* t_serie::check_monomial_x1(t_cctx* cctx) const {
  if (getcountvar() != 1) return nullptr;
  t_variable* v = getfirstvar();
  int lo = 2147483647, hi = -2147483647 - 1;
  if (!coef_rec(m_coef).puisminmax(cctx, &m_coef, v, lo, hi) || lo != 1 || hi != 1) return nullptr;
  // one power of v only: the series is c*v, and it is v when c is 1
  coef x = coef_zero();
  x.flag = BH_POLY;
  coef2poly(x) = init_set1<polynome>(v, 1);
  const bool same = idcoef_equal(m_coef, x);
  annulcoef(&x);
  return same ? v : nullptr;
}

t_variable* tree_serie_monomial_x1(t_cctx* cctx, t_idcommon* serie) {
  return static_cast<const t_serie*>(serie)->check_monomial_x1(cctx);
}

t_idcommon* t_serie::Vsubst(t_cctx* cctx, const t_idcommon* x, const t_idcommon* e) {
  if (x->getFlag() == IDF_VARIABLE) {
    // a variable stands for itself to the power 1
    coef unit = coef_zero();
    const coef* c = &unit;
    if (e->getFlag() == IDF_SERIE || e->getFlag() == IDF_CONSTANTE) {
      c = &static_cast<const t_idcoef*>(e)->getcoef();
    } else if (e->getFlag() == IDF_VARIABLE) {
      unit.flag = BH_POLY;
      coef2poly(unit) = init_set1<polynome>(const_cast<t_variable*>(static_cast<const t_variable*>(e)), 1);
    } else {
      return t_idcoef::Vsubst(cctx, x, e);
    }
    const t_variable* v = c->flag == BH_POLY ? coef2poly(*c).getvar() : c->flag == BH_POLP ? coef2polp(*c).var : nullptr;
    coef r = coef_rec(m_coef).substser(cctx, &m_coef, static_cast<const t_variable*>(x), c, v);
    r = substser_frequencies(cctx, r, const_cast<t_variable*>(static_cast<const t_variable*>(x)), *c, m_desc);
    annulcoef(&unit);
    if (t_cctx::haveError()) {
      annulcoef(&r);
      return nullptr;
    }
    t_coef_owned held(r);
    return (new t_serie(nullptr, held.take(), 0, 1))->convertid();
  }
  if (x->getFlag() == IDF_TABVAR) return substser_arrays(cctx, this, x, e);
  if (x->getFlag() == IDF_SERIE) {
    t_variable* v = static_cast<const t_serie*>(x)->check_monomial_x1(cctx);
    if (v) return Vsubst(cctx, v, e);
    if (getName())
      zlk_runerror(cctx, 637, getName());
    else
      zlk_runerror(cctx, 672);
    return nullptr;
  }
  // nothing else stands for a variable: refused, not a silent copy
  return t_idcommon::Vsubst(cctx, x, e);
}

// x^a replaced by e through a fresh variable y: x^k becomes y^q x^r, then y
// takes the value e. The variable lives only for this call.
t_idcommon* t_serie::Vsubstpow(t_cctx* cctx, const t_idcommon* x, int a, const t_idcommon* e, int b) {
  t_variable* v = x->getFlag() == IDF_SERIE      ? static_cast<const t_serie*>(x)->check_monomial_x1(cctx)
                  : x->getFlag() == IDF_VARIABLE ? const_cast<t_variable*>(static_cast<const t_variable*>(x))
                                                 : nullptr;
  const short fe = e->getFlag();
  if (!v || (fe != IDF_SERIE && fe != IDF_VARIABLE && fe != IDF_CONSTANTE)) return Vcopy();
  if (a == 0) {
    // the exponents would be split by zero
    zlk_runerror(cctx, 302);
    return nullptr;
  }
  char name[64];
  snprintf(name, sizeof name, "_VariableBidon_%p_0", static_cast<void*>(cctx));
  t_variable* y = new t_variable(name);
  t_serie* r = new t_serie(nullptr);
  substpowser(cctx, r, this, v, a, y, static_cast<char>(b));
  bool failed = t_cctx::haveError();
  if (!failed && e->zero_p() && r->puismin(cctx, y) < 0) {
    // y^-n with y = 0: the result is zero
    zlk_runerror(cctx, 681);
    r->reset();
  } else if (!failed) {
    substser_var(cctx, r, r, y, e);
    failed = t_cctx::haveError();
  }
  // nothing may keep the variable once it is gone
  if (failed) {
    r->Vdelete();
    r = nullptr;
  }
  delete y;
  return r ? r->convertid() : nullptr;
}

namespace {

// One variable and no negative power of it: 570 and 571 otherwise.
bool roots_checks(t_cctx* cctx, const t_serie* s) {
  if (s->getcountvar() != 1) {
    zlk_runerror(cctx, 570);
    return false;
  }
  if (s->puismin(cctx, s->getfirstvar()) < 0) {
    zlk_runerror(cctx, 571);
    return false;
  }
  // the root finders work on dense arrays over the degrees 0..n, of cells up
  // to an interval of two multiprecision bounds: refused before one is built
  return zlk_densespan_fits(0, s->puismax(cctx, s->getfirstvar()), 2 * sizeof(__mpfr_struct));
}

void drop(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}

// A system of one equation in the series' variable; 655, 656, 657 otherwise.
bool solve_checks(t_cctx* cctx, const t_serie* s, const couple* vars, const char* what) {
  if (s->getcountvar() != 1) {
    zlk_runerror(cctx, 655, what);
    return false;
  }
  if (couple::size(vars) != 1) {
    zlk_runerror(cctx, 656, what);
    return false;
  }
  if (vars->var1 != s->getfirstvar()) {
    zlk_runerror(cctx, 657, what);
    return false;
  }
  return true;
}

}  // namespace

t_idcommon* t_serie::Vroots_interval(t_cctx* cctx, bool b, t_idcommon*& roots, double eps) const {
  roots = nullptr;
  if (!roots_checks(cctx, this)) return nullptr;
  const int n = coef_rec(m_coef).roots_interval_coef(cctx, &m_coef, b, roots, eps);
  if (t_cctx::haveError()) {
    drop(roots);
    return nullptr;
  }
  return new t_constante(nullptr, n);
}

t_idcommon* t_serie::Vroots_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2,
                                    t_idcommon*& r3) const {
  r1 = r2 = r3 = nullptr;
  if (!roots_checks(cctx, this)) return nullptr;
  const int k = coef_rec(m_coef).roots_num_coef(cctx, &m_coef, b, n, r1, r2, r3);
  if (t_cctx::haveError()) {
    drop(r1), drop(r2), drop(r3);
    return nullptr;
  }
  return new t_constante(nullptr, k);
}

t_idcommon* t_serie::Vsolve_interval(t_cctx* cctx, bool b, t_idcommon*& roots, double eps,
                                     const couple* vars) const {
  roots = nullptr;
  if (!solve_checks(cctx, this, vars, "roots_intervals")) return nullptr;
  return Vroots_interval(cctx, b, roots, eps);
}

t_idcommon* t_serie::Vsolve_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2,
                                    t_idcommon*& r3, const couple* vars) const {
  r1 = r2 = r3 = nullptr;
  if (!solve_checks(cctx, this, vars, "roots_num")) return nullptr;
  return Vroots_numeric(cctx, b, n, r1, r2, r3);
}

bool t_serie_div_euclid_cste(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable*, t_idcommon*& q,
                             t_idcommon*& r) {
  const coef& cb = static_cast<const t_constante*>(b)->getcoef();
  if (!zlk_iszero(cb)) {
    q = idcoef_2op<idcoefdiv<t_serie, t_constante>>(t_cctx::getLocalCctx(), const_cast<t_idcommon*>(a), 0,
                                                    const_cast<t_idcommon*>(b), 0);
    r = new t_constante(nullptr, coef_zero());
    return true;
  }
  coef x = static_cast<const t_serie*>(a)->getcoef(), y = cb, rest = coef_zero();
  coef quot = coef_rec(x).division_euclid[BH_ZERO](cctx, &x, &y, &rest);
  q = zlk_idcoef_createid(quot);
  r = zlk_idcoef_createid(rest);
  return true;
}

// Two constants: the pair's Euclidean division of the coefficient table; a
// zero divisor is its division-by-zero error.
bool t_constante_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable*, t_idcommon*& q,
                            t_idcommon*& r) {
  const coef& x = static_cast<const t_constante*>(a)->getcoef();
  const coef& y = static_cast<const t_constante*>(b)->getcoef();
  coef rest = coef_zero();
  coef quot = coef_rec(x).division_euclid[(unsigned char)y.flag](cctx, &x, &y, &rest);
  q = new t_constante(nullptr, quot);
  r = new t_constante(nullptr, rest);
  return true;
}

bool t_cste_div_euclid_serie(t_cctx*, const t_idcommon* a, const t_idcommon*, t_variable*, t_idcommon*& q,
                             t_idcommon*& r) {
  q = new t_constante(nullptr, coef_zero());
  r = a->Vcopy();
  return true;
}

// The variables of both, each once, by rank in the context's order.
bool t_serie_div_euclid_serie(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable*, t_idcommon*& q,
                              t_idcommon*& r) {
  // block series have no recursive leading term: their kinds' own Euclidean
  // division works over their variables
  const coef& x = static_cast<const t_serie*>(a)->getcoef();
  const coef& y = static_cast<const t_serie*>(b)->getcoef();
  if (x.flag == BH_HOMOG || x.flag == BH_HDAL || y.flag == BH_HOMOG || y.flag == BH_HDAL) {
    coef rest = coef_zero();
    coef quot = coef_rec(x).division_euclid[(unsigned char)y.flag](cctx, &x, &y, &rest);
    q = zlk_idcoef_createid(quot);
    r = zlk_idcoef_createid(rest);
    return true;
  }
  const list_variable* la = static_cast<const t_serie*>(a)->getdescripteur()->getlistvar_const();
  const list_variable* lb = static_cast<const t_serie*>(b)->getdescripteur()->getlistvar_const();
  std::vector<const t_variable*> merged;
  while (la || lb) {
    int o = !la ? 1 : !lb ? -1 : cctx->compareOrder(la->variable, lb->variable);
    if (o <= 0) {
      merged.push_back(la->variable);
      if (o == 0) lb = lb->next;
      la = la->next;
    } else {
      merged.push_back(lb->variable);
      lb = lb->next;
    }
  }
  t_basicvector<t_variable const*> vars(merged.size());
  for (size_t i = 0; i < merged.size(); ++i) vars[i] = merged[i];
  coef quot = coef_zero(), rest = coef_zero();
  pseudo_div(cctx, static_cast<const t_serie*>(a)->getcoef(), static_cast<const t_serie*>(b)->getcoef(), vars, quot,
             rest);
  if (zlk_errorflag()) {
    // refused midway: the names keep their values
    annulcoef(&quot);
    annulcoef(&rest);
    q = r = nullptr;
    return false;
  }
  q = zlk_idcoef_createid(quot);
  r = zlk_idcoef_createid(rest);
  return true;
}

namespace {
t_serie_gcdmodp_fn s_gcdmodp = nullptr;
ZLK_HOOKSLOT("zlk_serie_setgcdmodp", s_gcdmodp);
}  // namespace

void zlk_serie_setgcdmodp(t_serie_gcdmodp_fn f) { s_gcdmodp = f; }

namespace {
t_serie_gcdmodp_fn s_gcdZ = nullptr;
ZLK_HOOKSLOT("zlk_serie_setgcdZ", s_gcdZ);
}  // namespace

void zlk_serie_setgcdZ(t_serie_gcdmodp_fn f) { s_gcdZ = f; }

namespace {
// The product of the denominators of c's fractions, numbers all when c is a
// polynomial written with fractions.
void fraction_denominators(t_cctx* cctx, const coef& c, coef& product) {
  switch (c.flag) {
    case BH_DIVISOR: product = zlk_mulcoef(cctx, product, 0, cdiv_den(coef2div(c)), 1); return;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) fraction_denominators(cctx, t->c, product);
      return;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int i = 0; i < p.getlen(); ++i) fraction_denominators(cctx, p.cells[i], product);
      return;
    }
    default: return;
  }
}
// A series written with fractions over numbers (how the session holds the
// polynomials it builds from fraction variables) as the polynomial it is,
// times those numbers: up to a unit, the same gcd, with integer coefficients
// as the fractions' parts have them. Null, error 1560, for a fraction over a
// polynomial; the operand goes in every case when it was the operation's.
t_idcommon* polynomial_serie(t_cctx* cctx, t_idcommon* o, int& t) {
  const coef& c = static_cast<const t_serie*>(o)->getcoef();
  coef p;
  t_idcommon* r = nullptr;
  if (!cdiv_aspolynomial(cctx, c, p)) {
    if (!zlk_errorflag()) zlk_runerror(cctx, 1560, "gcd");
  } else {
    coef product = copycoef(*cctx->get1());
    fraction_denominators(cctx, c, product);
    r = new t_serie(nullptr, zlk_mulcoef(cctx, p, 0, product, 0), 1, 1);
  }
  if (t) o->Vdelete();
  t = 1;
  return r;
}
bool holds_fraction(const t_idcommon* o) {
  return o->getFlag() == IDF_SERIE && cdiv_holdsfraction(static_cast<const t_serie*>(o)->getcoef());
}
}  // namespace

// In the dense representation, over the integers or modulo a prime only.
// Series written with fractions take the gcd of the polynomials they are,
// which the session writes back in its fraction variables.
t_idcommon* serie_gcd_serie(t_cctx* cctx, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  const bool fa = holds_fraction(a), fb = holds_fraction(b);
  if (fa) a = polynomial_serie(cctx, a, ta);
  if (fb && a) b = polynomial_serie(cctx, b, tb);
  if (fa || fb) {
    if (!a || !b) {
      if (a && ta) a->Vdelete();
      if (b && tb) b->Vdelete();
      return nullptr;
    }
    return serie_gcd_serie(cctx, a, ta, b, tb);
  }
  t_cctx local;
  local.pushandcopyLocalCctx(cctx);
  local.setMode(3);
  // the operands held (a temporary is held from the start): if memory runs
  // out (error 436), they go with the unwinding
  t_serie* sa = ta ? static_cast<t_serie*>(a) : nullptr;
  t_serie* sb = tb ? static_cast<t_serie*>(b) : nullptr;
  struct t_held {
    t_serie*& a;
    t_serie*& b;
    int unwinding = std::uncaught_exceptions();
    ~t_held() {
      if (std::uncaught_exceptions() <= unwinding) return;
      if (a) a->Vdelete();
      if (b) b->Vdelete();
    }
  } held{sa, sb};
  sa = static_cast<t_serie*>(a)->create_or_use(ta);
  sb = static_cast<t_serie*>(b)->create_or_use(tb);
  sa->ordonner(&local);
  sb->ordonner(&local);
  t_idcommon* r = nullptr;
  if (zlk_errorflag()) {
    // a dense form refused (a huge span) leaves no operand to work on
    sa->Vdelete();
    sb->Vdelete();
  } else if (local.getModenum() != 7 && !(zlk_coef_isringZ(&sa->getcoef()) && zlk_coef_isringZ(&sb->getcoef()))) {
    modenum_runerror_exact(cctx, 668);
    sa->Vdelete();
    sb->Vdelete();
  } else if (zlk_iszero(sa->getcoef()) || zlk_iszero(sb->getcoef())) {
    // gcd(0, b) = b
    const bool za = zlk_iszero(sa->getcoef());
    (za ? sa : sb)->Vdelete();
    r = za ? sb : sa;
  } else if ((sa->getcountvar() == 0 && sb->getcountvar() == 0) ||
             (sa->getcountvar() == 1 && sb->getcountvar() == 1 && sa->getfirstvar() == sb->getfirstvar())) {
    // handed on: the operation's also when it unwinds
    t_serie* x = sa;
    t_serie* y = sb;
    sa = sb = nullptr;
    r = idcoef_2op<idcoefgcd<t_serie, t_serie>>(&local, x, 1, y, 1);
  } else if (local.getModenum() == 7) {
    // already modulo one prime: the modular algebra's gcd in several variables
    r = zlk_hooked(s_gcdmodp, "zlk_serie_setgcdmodp")(&local, sa, sb);
    sa->Vdelete();
    sb->Vdelete();
  } else {
    // over the integers: the multimodular gcd of the modular algebra
    r = zlk_hooked(s_gcdZ, "zlk_serie_setgcdZ")(&local, sa, sb);
    sa->Vdelete();
    sb->Vdelete();
  }
  // released above, or the result
  sa = sb = nullptr;
  local.popLocalCctx();
  if (!r) return nullptr;
  try {
    return r->Vupdatevalue(cctx, true);
  } catch (...) {
    r->Vdelete();  // memory refused (error 436): the gcd is nobody's value
    throw;
  }
}

namespace {
// A series and a constant take the series gcd too, the constant as a series
// without variables: the coefficient table has no gcd of a polynomial and a
// number, which is the gcd of the number and the polynomial's content.
t_idcommon* as_serie(t_idcommon* o, int& t) {
  if (o->getFlag() == IDF_SERIE) return o;
  t_idcommon* s = new t_serie(nullptr, copycoef(static_cast<t_idcoef*>(o)->getcoef()), 1, 1);
  if (t) o->Vdelete();
  t = 1;
  return s;
}

t_idcommon* serie_gcd_mixed(t_cctx* cctx, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  a = as_serie(a, ta);
  b = as_serie(b, tb);
  return serie_gcd_serie(cctx, a, ta, b, tb);
}
}  // namespace

namespace {
t_serie_factorize_fn s_factorize = nullptr;
ZLK_HOOKSLOT("zlk_serie_setfactorize", s_factorize);
}  // namespace

void zlk_serie_setfactorize(t_serie_factorize_fn f) { s_factorize = f; }

void t_serie::Vfactorize(t_cctx* cctx, t_idcommon*& factors, t_idcommon*& powers) const {
  factors = powers = nullptr;
  if (getcountvar() != 1) {
    zlk_runerror(cctx, 669);
    return;
  }
  zlk_hooked(s_factorize, "zlk_serie_setfactorize")(cctx, &m_coef, factors, powers);
}

// a number factors as itself, through the same entry, which refuses the
// numeric modes without exact numbers as it does for a series
void t_constante::Vfactorize(t_cctx* cctx, t_idcommon*& factors, t_idcommon*& powers) const {
  factors = powers = nullptr;
  zlk_hooked(s_factorize, "zlk_serie_setfactorize")(cctx, &m_coef, factors, powers);
}

void serie_algebra_init() {
  t_id_vtable* v = g_zlk_id_vtable;
  v[IDF_SERIE].div_euclid[IDF_CONSTANTE] = t_serie_div_euclid_cste;
  v[IDF_CONSTANTE].div_euclid[IDF_SERIE] = t_cste_div_euclid_serie;
  v[IDF_CONSTANTE].div_euclid[IDF_CONSTANTE] = t_constante_div_euclid;
  v[IDF_SERIE].div_euclid[IDF_SERIE] = t_serie_div_euclid_serie;
  v[IDF_SERIE].gcd[IDF_SERIE] = serie_gcd_serie;
  v[IDF_SERIE].gcd[IDF_CONSTANTE] = serie_gcd_mixed;
  v[IDF_CONSTANTE].gcd[IDF_SERIE] = serie_gcd_mixed;
}

t_idcommon* t_serie::Vsubstvar(t_cctx* cctx, const couple* pairs, int temporary) {
  t_serie* s = create_or_use(temporary != 0);
  if (!s) return nullptr;
  // the series worked on and the list go when memory is refused (error 436)
  t_zlk_id_taken taken(s, nullptr);
  // only the variables of the pairs are read: their coefficients stay with the caller
  couple* l = copycouple(pairs, nullptr);
  try {
    for (couple* c = l; c; c = c->next) c->coef1 = c->coef2 = nullptr;
    l = ordonne_liste_couple(s->getdescripteur()->getlistvar_const(), l);
    coef_rec(s->m_coef).substvar(cctx, &s->m_coef, l);
  } catch (...) {
    efface_liste_t_couple(l);
    throw;
  }
  efface_liste_t_couple(l);
  s->ordonner_nomodenum(cctx);
  taken.release();
  return s;
}

t_idcommon* t_serie::Vreverse(t_cctx* cctx, const t_variable* v) const {
  // the series polynomials' road in every mode
  auto run = [&](t_cctx* priv, coef* c) {
    coef r = coef_rec(*c).reverse(priv, c, v);
    annulcoef(c);
    return r;
  };
  coef c = copycoef(m_coef);
  coef r = zlk_in_seriesleaves(cctx, &c, 1, run);
  if (t_cctx::haveError()) {
    annulcoef(&r);
    return nullptr;
  }
  t_coef_owned held(r);
  return (new t_serie(nullptr, held.take(), 0, 1))->convertid();
}

namespace {
// s rewritten by eps with the ratio |x|, the context's settings restored.
t_idcommon* rewrite_eps(t_cctx* cctx, t_serie* self, t_variable* eps, double x, int t, bool fold) {
  t_variable* oldeps = cctx->getVareps();
  const double oldr = cctx->getTrcoef();
  cctx->setTrcoef(std::fabs(x));
  if (t_cctx::haveError()) {
    if (t) self->Vdelete();
    return nullptr;
  }
  cctx->setVareps(eps);
  t_serie* s = self->create_or_use(t);
  coef c = s->movecoef(1);
  c = fold ? sptrcst(cctx, c) : ajtrcst(cctx, c);
  s->set(cctx, c);
  t_idcommon* r = s->convertid();
  cctx->setVareps(oldeps);
  cctx->setTrcoef(oldr);
  return r;
}
}  // namespace

t_idcommon* t_serie::Vsereps(t_cctx* cctx, t_variable* eps, double x, int t) {
  return rewrite_eps(cctx, this, eps, x, t, false);
}
t_idcommon* t_serie::Vinvsereps(t_cctx* cctx, t_variable* eps, double x, int t) {
  return rewrite_eps(cctx, this, eps, x, t, true);
}
