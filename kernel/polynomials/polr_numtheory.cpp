// Content, norms, modulo, numerators and denominators of the GMP-integer
// polynomials and of the series polynomials, and their table cells.
#include "polynomials/polr_numtheory.h"
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

template <class P>
void polrimm_modulo_coefnum(P& p, const __mpz_struct* m) {
  for (auto it = p.getiter(); it.end(); it.next()) {
    __mpz_struct* c = *it.getcoef();
    if (mpz_sgn(c)) intmp_modulo_coefnum(c, c, m);
  }
  p.remove0();
}
template void polrimm_modulo_coefnum<t_polrdintmp>(t_polrdintmp&, const __mpz_struct*);
template void polrimm_modulo_coefnum<t_polrsintmp>(t_polrsintmp&, const __mpz_struct*);

bool polr_modulus_check(const coef* m) { return intmp_modulus_ok(m); }

template <class P>
void polrimm_norm_infinity_coef(const coef* c, coef* acc) {
  mpz_t n;
  mpz_init(n);
  polrimm_norm_infinity(coef2type<P>(*c), n);
  coef v = copy2coef(n);
  mpz_clear(n);
  coef_rec(v).norm_infinity(&v, acc);
  annulcoef(&v);
}

template <class P>
void polrimm_modulo_coefnum_coef(coef* c, const coef* m) {
  if (!polr_modulus_check(m)) return;
  P p = coef2type<P>(*c);
  coef_setzero(*c);
  polrimm_modulo_coefnum(p, intmpof(*m));
  *c = move2coef(p);
}

namespace {
// The stored coefficients of a series polynomial, zero cells of the dense
// form included.
template <class S, class F>
void eachcoef(S& s, F f) {
  if constexpr (std::is_same_v<S, polplein>) {
    for (int d : zlk_degrees(s.degreemin, s.degreemax)) f(*s.getcoef(d));
  } else {
    for (auto it = s.getiter(); it.end(); it.next()) f(*it.getcoef());
  }
}
template <class S>
coef normalised(coef c) {
  if constexpr (std::is_same_v<S, polplein>) return polplein_supzero(c, 0);
  else return polynome_supzero(c, 0);
}
// The only coefficient of a monomial, or null.
template <class S>
const coef* monomialcoef(const S& s, int& d) {
  if constexpr (std::is_same_v<S, polplein>) {
    d = s.degreemin;
    return s.degreemin == s.degreemax ? s.getcoef(d) : nullptr;
  } else {
    if (!s.ismonomial()) return nullptr;
    d = s.getrootterm()->deg;
    return &s.getrootterm()->c;
  }
}
}  // namespace

template <class S>
void polrcoef_norm_infinity_coef(const coef* c, coef* acc) {
  eachcoef(coef2type<S>(const_cast<coef&>(*c)), [&](coef& x) {
    if (x.flag != BH_ZERO) coef_rec(x).norm_infinity(&x, acc);
  });
}

template <class S>
void polrcoef_modulo_coefnum_coef(coef* c, const coef* m) {
  if (!polr_modulus_check(m)) return;
  eachcoef(coef2type<S>(*c), [&](coef& x) {
    if (x.flag != BH_ZERO) coef_rec(x).modulo_coefnum(&x, m);
  });
  *c = normalised<S>(*c);
}

// Only a monomial a x^k splits: (numerator of a) x^k over the denominator of a.
template <class S>
coef polrcoef_getnumer_coef(const coef* c) {
  const S& s = coef2type<S>(*c);
  int d = 0;
  const coef* a = monomialcoef(s, d);
  if (!a) return copycoef(*c);
  coef n = coef_rec(*a).getnumer(a);
  coef r = coef_zero();
  if constexpr (std::is_same_v<S, polplein>) {
    polplein_set(&r, d, d, s.var, polplein_newcells(d, d));
    coef2polp(r).cells[0] = n;
  } else {
    polynome_allocate(r, d, s.getvar());
    coef2poly(r).getrootterm()->c = n;
  }
  return normalised<S>(r);
}
template <class S>
coef polrcoef_getdenom_coef(const coef* c) {
  int d = 0;
  const coef* a = monomialcoef(coef2type<S>(*c), d);
  if (!a) return copycoef(*t_cctx::getLocalCctx()->get1());
  return coef_rec(*a).getdenom(a);
}

// Zero cells hold nothing to convert.
template <class S>
void polrcoef_float2rat_coef(coef* c) {
  eachcoef(coef2type<S>(*c), [](coef& x) {
    if (x.flag != BH_ZERO) coef_rec(x).float2rat(&x);
  });
}
template <class S>
void polrgen_ppcm_denominateur_coef(t_cctx* ctx, coef* acc, const coef* c) {
  eachcoef(coef2type<S>(const_cast<coef&>(*c)), [&](coef& x) {
    if (x.flag != BH_ZERO) coef_rec(x).ppcm_denominateur(ctx, acc, &x);
  });
}

// ---- gcds of series polynomials, rebuilt with numeric polynomial leaves ----
namespace {
// c rebuilt in the context's representation when it is a series polynomial
// of class S, copied otherwise (a constant operand).
template <class S>
coef rebuilt(t_cctx* ctx, const coef& c) {
  coef r = coef_zero();
  if (c.flag == (std::is_same_v<S, polplein> ? BH_POLP : BH_POLY)) polr_convert_from_coef(ctx, r, coef2type<S>(c));
  else r = copycoef(c);
  return r;
}
// A rebuilt operand still a series polynomial has more than one variable:
// dispatching again would come back to the same entry.
bool univariate(const coef& c) { return c.flag != BH_POLP && c.flag != BH_POLY; }
}  // namespace

template <class S>
coef polrgen_gcd_univ_coef(t_cctx* ctx, const coef* a, const coef* b) {
  t_switchcctx2POLPV sw(ctx);
  t_cctx* c = sw.getcctx();
  coef x = rebuilt<S>(c, *a), y = rebuilt<S>(c, *b);
  coef g = univariate(x) && univariate(y) ? coef_rec(x).gcd[coef_col(y)](c, &x, &y) : coefvtable_default_gcd(c, a, b);
  annulcoef(&x), annulcoef(&y);
  return g;
}

namespace {
void gcdext_polpv(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  bool changed;
  {
    t_switchcctx2POLPV sw(ctx);
    t_cctx* c = sw.getcctx();
    changed = sw.ismodechanged();
    coef x = rebuilt<polplein>(c, *a), y = rebuilt<polplein>(c, *b);
    if (univariate(x) && univariate(y)) coef_rec(x).gcdext[coef_col(y)](c, &x, &y, g, u, v);
    else coefvtable_default_gcdext(c, a, b, g, u, v);
    annulcoef(&x), annulcoef(&y);
  }
  // back in the caller's representation and variable order
  if (changed)
    for (coef* r : {g, u, v}) *r = ordoncoef(ctx, *r);
}
}  // namespace

void polplein_gcdext_cst_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  gcdext_polpv(ctx, a, b, g, u, v);
}
void polplein_gcdext_polplein_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  gcdext_polpv(ctx, a, b, g, u, v);
}

namespace {
template <class P>
void integer_kind() {
  t_coef_vtable& r = g_zlk_coef_vtable[P::kind];
  r.norm_infinity = &polrimm_norm_infinity_coef<P>;
  r.modulo_coefnum = &polrimm_modulo_coefnum_coef<P>;
}
template <class S>
void series_kind(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.norm_infinity = &polrcoef_norm_infinity_coef<S>;
  r.modulo_coefnum = &polrcoef_modulo_coefnum_coef<S>;
  r.getnumer = &polrcoef_getnumer_coef<S>;
  r.getdenom = &polrcoef_getdenom_coef<S>;
  r.float2rat = &polrcoef_float2rat_coef<S>;
  r.ppcm_denominateur = &polrgen_ppcm_denominateur_coef<S>;
  r.gcd[k] = &polrgen_gcd_univ_coef<S>;
}
}  // namespace

void zlk_polr_numtheory_vtable_init_dense() {
  integer_kind<t_polrdintmp>();
  series_kind<polplein>(BH_POLP);
  // one entry for every residue width; the constant form goes in the column
  // of each width's residue kind with the modular polynomial kinds
  g_zlk_coef_vtable[BH_POLP].gcdext[BH_POLP] = &polplein_gcdext_polplein_coef;
}
void zlk_polr_numtheory_vtable_init_sparse() {
  integer_kind<t_polrsintmp>();
  series_kind<polynome>(BH_POLY);
}

template void polrimm_norm_infinity_coef<t_polrdintmp>(const coef*, coef*);
template void polrimm_norm_infinity_coef<t_polrsintmp>(const coef*, coef*);
template void polrimm_modulo_coefnum_coef<t_polrdintmp>(coef*, const coef*);
template void polrimm_modulo_coefnum_coef<t_polrsintmp>(coef*, const coef*);
#define ZLK_POLRCOEF_INSTANCES(S)                                   \
  template void polrcoef_norm_infinity_coef<S>(const coef*, coef*); \
  template void polrcoef_modulo_coefnum_coef<S>(coef*, const coef*); \
  template coef polrcoef_getnumer_coef<S>(const coef*);             \
  template coef polrcoef_getdenom_coef<S>(const coef*);             \
  template void polrcoef_float2rat_coef<S>(coef*);                  \
  template void polrgen_ppcm_denominateur_coef<S>(t_cctx*, coef*, const coef*); \
  template coef polrgen_gcd_univ_coef<S>(t_cctx*, const coef*, const coef*);
ZLK_POLRCOEF_INSTANCES(polplein)
ZLK_POLRCOEF_INSTANCES(polynome)
#undef ZLK_POLRCOEF_INSTANCES
