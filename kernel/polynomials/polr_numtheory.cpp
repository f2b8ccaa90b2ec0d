// Content, norms, modulo, numerators and denominators of the GMP-integer
// polynomials and of the series polynomials, and their table cells.
#include "polynomials/polr_numtheory.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intmpcoef.h"
#include "polynomials/polr_bridge.h"
#include "runtime/cctx.h"
#include "series/polplein.h"
#include "series/polynome.h"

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
    for (int d = s.degreemin; d <= s.degreemax; ++d) f(*s.getcoef(d));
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
}
}  // namespace

void zlk_polr_numtheory_vtable_init_dense() {
  integer_kind<t_polrdintmp>();
  series_kind<polplein>(BH_POLP);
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
  template void polrgen_ppcm_denominateur_coef<S>(t_cctx*, coef*, const coef*);
ZLK_POLRCOEF_INSTANCES(polplein)
ZLK_POLRCOEF_INSTANCES(polynome)
#undef ZLK_POLRCOEF_INSTANCES
