// Substitutions in numeric polynomials: a series (or a number) for their own
// variable by Horner's scheme, a power of a variable rewritten into a second
// variable, renamed variables, and the variable reference of a file header
// as its number in the file.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/subst/subst.h"

class t_idcommon;
class t_tableau;

// The arithmetic of the substitution, through the front door; a test may
// count it with operations of its own.
struct t_polr_substops {
  static coef add(t_cctx* ctx, coef a, coef b) { return zlk_addcoef(ctx, a, 0, b, 0); }
  static coef mul(t_cctx* ctx, coef a, const coef& m, bool par) {
    return zlk_mulcoef(ctx, a, 0, m, 1, {.par = par ? -1 : 0});
  }
  // s^e for any e of -2^31 .. 2^32 - 1 (two exponents apart): s^0 is the
  // context's one, a negative power divides it.
  static coef pow(t_cctx* ctx, const coef& s, int64_t e) {
    if (e == 0) return copycoef(coef_cctx_get1(ctx));
    const unsigned n = (unsigned)(e > 0 ? e : -e);
    if (e < 0) return polsubst_divpower(ctx, copycoef(coef_cctx_get1(ctx)), s, n);
    return power_ui(copycoef(s), n);
  }
};

// The terms of p whose numbers the walk reads, in ascending degree: dense,
// every non-zero cell and the highest one whatever it holds; sparse, every
// node.
template <class P>
std::vector<std::pair<int, const typename P::elem_t*>> polr_subst_terms(const P& p) {
  std::vector<std::pair<int, const typename P::elem_t*>> t;
  if (zlk_iszero(p)) return t;
  if constexpr (polr_isdense<P>) {
    const int hi = p.getdegreemax();
    for (auto it = p.getiter(); it.end(); it.next())
      if (it.getdegree() == hi || !zlk_iszero(*it.getcoef())) t.emplace_back(it.getdegree(), it.getcoef());
  } else {
    for (auto it = p.getiter(); it.end(); it.next()) t.emplace_back(it.getdegree(), it.getcoef());
  }
  return t;
}

// P(s), from the highest term down: result = (result + c_i) * s^gap, the
// gap to the next term below (for the lowest, its own degree). A gap of 1
// multiplies by s itself; every other gap's power is computed once.
namespace polr_subst_detail {
template <class P, class Ops>
coef horner(t_cctx* ctx, const P& p, const coef& s, bool par) {
  const auto terms = polr_subst_terms(p);
  // a negative power divides by a power of s: refused before any is built
  if (!terms.empty() && terms.front().first < 0 && !polsubst_divides(ctx, s)) return coef_zero();
  coef r = coef_zero();
  std::map<int64_t, coef> cache;
  for (size_t i = terms.size(); i-- > 0;) {
    const int64_t e = i ? (int64_t)terms[i].first - terms[i - 1].first : terms[i].first;
    coef c = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*terms[i].second), true);
    r = Ops::add(ctx, c, r);
    if (e == 1) {
      r = Ops::mul(ctx, r, s, par);
      continue;
    }
    auto it = cache.find(e);
    if (it == cache.end()) it = cache.emplace(e, Ops::pow(ctx, s, e)).first;
    r = Ops::mul(ctx, r, it->second, par);
  }
  for (auto& [e, c] : cache) annulcoef(&c);
  return r;
}
}  // namespace polr_subst_detail
template <class P, class Ops = t_polr_substops>
  requires polr_isdense<P>
coef polrd_substser_same(t_cctx* ctx, const P& p, const coef& s, bool par) {
  return polr_subst_detail::horner<P, Ops>(ctx, p, s, par);
}
template <class P, class Ops = t_polr_substops>
  requires(!polr_isdense<P>)
coef polrs_substser_same(t_cctx* ctx, const P& p, const coef& s, bool par) {
  return polr_subst_detail::horner<P, Ops>(ctx, p, s, par);
}
template <class P>
coef polrimm_substser_same_coef(t_cctx* ctx, coef const* c, coef const* s, bool par) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if constexpr (polr_isdense<P>) return polrd_substser_same(ctx, coef2type<P>(*c), *s, par);
  else return polrs_substser_same(ctx, coef2type<P>(*c), *s, par);
}
// The walk-down substitution reaches a leaf in the variable replaced when
// the series was not reordered first: the leaf substitutes it. A leaf in any
// other variable holds no x and is copied.
template <class P>
coef polrimm_substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* s, t_variable const*) {
  if (coef2type<P>(*c).getvar() == x) return polrimm_substser_same_coef<P>(ctx, c, s, false);
  return polr_copycoef<P>(*c);
}

// How the substitution by arrays reads them, a layer above: registered by
// their owner at start-up.
struct t_polr_tabvar_arrays {
  // The position of the first element of X that is v, -1 when none is.
  int32_t (*find)(const t_tableau* X, const t_variable* v);
  // Element k of V (null when it is empty).
  const t_idcommon* (*element)(const t_tableau* V, int32_t k);
};
void zlk_polr_settabvararrays(const t_polr_tabvar_arrays& a);
const t_polr_tabvar_arrays& polr_tabvar_arrays();
// The name of an element's type, for a refusal.
const char* polr_tabvar_typename(const t_idcommon* e);

// p with its variable replaced by the value V pairs with it in X (the first
// place it holds it), by Horner's scheme; a copy when X does not hold it. The
// values are read in place. The caller has refused a value that is neither a
// series, a constant nor a variable; a direct call with one gets 542.
namespace polr_subst_detail {
template <class P>
coef tabvar(t_cctx* ctx, const P& p, const t_tableau* X, const t_tableau* V, bool par) {
  const t_polr_tabvar_arrays& a = polr_tabvar_arrays();
  const int32_t k = a.find(X, p.getvar());
  if (k < 0) return copy2coef(p);
  const t_idcommon* e = a.element(V, k);
  coef unit;
  const coef* s = substser_value_of(e, unit);
  if (!s) {
    zlk_runerror(ctx, 542, coef_kindword(P::kind), p.getvar()->getName(), polr_tabvar_typename(e));
    return coef_zero();
  }
  coef r = horner<P, t_polr_substops>(ctx, p, *s, par);
  annulcoef(&unit);
  return r;
}
}  // namespace polr_subst_detail
template <class P>
  requires polr_isdense<P>
coef polrdimm_substser_tabvar(t_cctx* ctx, const P& p, const t_tableau* X, const t_tableau* V, bool par) {
  return polr_subst_detail::tabvar(ctx, p, X, V, par);
}
template <class P>
  requires(!polr_isdense<P>)
coef polrsimm_substser_tabvar(t_cctx* ctx, const P& p, const t_tableau* X, const t_tableau* V, bool par) {
  return polr_subst_detail::tabvar(ctx, p, X, V, par);
}
template <class P>
coef polrimm_substser_tabvar_coef(t_cctx* ctx, coef const* c, t_tableau const* X, t_tableau const* V, bool par) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if constexpr (polr_isdense<P>) return polrdimm_substser_tabvar(ctx, coef2type<P>(*c), X, V, par);
  else return polrsimm_substser_tabvar(ctx, coef2type<P>(*c), X, V, par);
}

// Every term c x^d as c y^q x^r, d = q a + r with q truncated toward zero;
// with the flag, only the terms of q > 0. The monomials are built by the
// table record of kind. The caller refuses a = 0.
template <class P>
coef polrimm_substpowser(t_cctx* ctx, const P& p, t_variable* x, int a, t_variable* y, char flag, int kind) {
  assert(a != 0);
  const auto mono = [&](t_variable* v, int e) {
    return e ? g_zlk_coef_vtable[kind].crecoef((char)kind, v, e) : copycoef(coef_cctx_get1(ctx));
  };
  coef r = coef_zero();
  for (auto it = p.getiter(); it.end(); it.next()) {
    if (zlk_iszero(*it.getcoef())) continue;
    const int d = it.getdegree(), q = d / a, rho = d - q * a;
    coef t = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*it.getcoef()), true);
    if (flag && q <= 0) {
      t = zlk_mulcoef(ctx, t, 0, mono(x, d), 0);
    } else {
      if (q) t = zlk_mulcoef(ctx, t, 0, mono(y, q), 0);
      if (rho) t = zlk_mulcoef(ctx, t, 0, mono(x, rho), 0);
    }
    r = zlk_addcoef(ctx, r, 0, t, 0);
  }
  return r;
}
// A leaf in another variable than x holds no power of x.
template <class P>
coef polrimm_substpowser_coef(t_cctx* ctx, coef const* c, t_variable* x, int a, t_variable* y, char flag) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if (coef2type<P>(*c).getvar() != x) return polr_copycoef<P>(*c);
  return polrimm_substpowser(ctx, coef2type<P>(*c), x, a, y, flag, c->flag);
}

// The first pair naming c's variable renames it; nothing else changes.
template <class P>
void polrimm_substvar_coef(t_cctx*, coef* c, couple const* pairs) {
  P& p = coef2type<P>(*c);
  if (const couple* k = var_in_liste(p.getvar(), pairs)) p.setvar(k->var2);
}

// File form of the header: the variable field holds the variable's number in
// the file, widened to 64 bits; the reader has checked the number it gives
// back against its table.
template <class P>
void chgcoef(t_polr<P>& p) {
  const int64_t i = p.getvar()->getrelativeindex();
  std::memcpy(static_cast<void*>(&p), &i, 8);
}
template <class P>
void chgcoefinv(t_polr<P>& p, t_variable** table) {
  int64_t i;
  std::memcpy(&i, static_cast<const void*>(&p), 8);
  static_cast<P&>(p).setvar(table[i]);
}
template <class P>
void polr_chgcoef_coef(coef* c) {
  chgcoef(coef2type<P>(*c));
}
template <class P>
void polr_chgcoefinv_coef(coef* c, t_variable** table) {
  chgcoefinv(coef2type<P>(*c), table);
}

template <class P>
inline void zlk_polr_vtable_init_subst(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.substser_same = &polrimm_substser_same_coef<P>;
  r.substser = &polrimm_substser<P>;
  r.substser_tabvar = &polrimm_substser_tabvar_coef<P>;
  r.substpowser = &polrimm_substpowser_coef<P>;
  r.substvar = &polrimm_substvar_coef<P>;
  r.chgcoef = &polr_chgcoef_coef<P>;
  r.chgcoefinv = &polr_chgcoefinv_coef<P>;
}
