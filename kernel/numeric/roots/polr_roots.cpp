// Numeric roots and isolating intervals of numeric and series polynomials.
#include "numeric/roots/polr_roots.h"
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numeric/roots/roots.h"
#include "numeric/roots/polr_rootdrivers.h"
#include "numeric/arrays/tableau.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"

void getvalmax(double& out) { out = DBL_MAX; }
void getvalmin(double& out) { out = DBL_MIN; }
int get_prec(const t_intfpmp& x) { return (int)mpfr_get_prec(x.inf); }

namespace {
// One real number into a raw complex cell, made live; the complex kinds of
// the GMP numbers as the numeric-mode conversions make them.
void tocomplex(complexe& d, double s) { d = complexe{s, 0}; }
void tocomplex(complexe& d, const __mpz_struct* s) { d = complexe{mpz_get_d(s), 0}; }
void tocomplex(complexe& d, const __mpq_struct* s) { d = complexe{mpq_get_d(s), 0}; }
void tocomplex(zquad& d, double s) { d = zquad{s, 0}; }
void tocomplex(__mpc_struct* d, const __mpfr_struct* s) {
  allocate(d);
  mpc_set_fr(d, s, MPC_RNDNN);
}
template <class T, class S>
void tocomplex(T& d, const S& s) {
  polr_convertelem(d, s);
}
// Memory refused (error 436) on the way leaves z empty, the cells made released.
template <class PC, class P>
void complexcopy(PC& z, const P& p) {
  z.init_set(p.getvar(), p.getdegreemin(), p.getdegreemax());
  int made = p.getdegreemin();
  try {
    for (; made <= p.getdegreemax(); ++made) tocomplex(*z.getcoef(made), *p.getcoef(made));
  } catch (...) {
    while (made > p.getdegreemin()) clear(*z.getcoef(--made));
    z.clear_nocontent();
    throw;
  }
}
}  // namespace

template <class P, class PC>
int polrdimmreel_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                               t_idcommon*& radii, t_idcommon*& flags) {
  t_polrd_owned<PC> z;
  complexcopy(z.get(), coef2type<P>(*c));
  return polrd_cplxroot_num(ctx, z.get(), realonly, limit, roots, radii, flags);
}
template <class P>
int polrdimmcplx_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                               t_idcommon*& radii, t_idcommon*& flags) {
  return polrd_cplxroot_num(ctx, coef2type<P>(*c), realonly, limit, roots, radii, flags);
}

namespace {
void release(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}
// The midpoints, radii and zero flags of the n intervals of a, whose lower
// bounds come first; false when an array cannot be made or a step fails.
bool midpoints(t_cctx* ctx, t_tableau* a, int n, t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags) {
  t_tableau* r = creeinit_tab(n);
  t_tableau* e = creeinit_tab(n);
  t_tableau* f = creeinit_tab(n);
  roots = r, radii = e, flags = f;
  if (!r || !e || !f) return false;
  for (int i = 0; i < n; ++i) {
    t_idcommon* lo = a->getid(i);
    t_idcommon* hi = a->getid(i + n);
    if (!lo || !hi) return false;
    t_idcommon* sum = zlk_id_add(ctx, lo, 0, hi, 0);
    if (!sum) return false;
    t_idcommon* mid = zlk_id_div(ctx, sum, 1, new t_constante(nullptr, 2), 1);
    if (!mid) return false;
    t_idcommon* rad = zlk_id_sub(ctx, hi, 0, mid, 0);
    init_elt_tab_idc(r, mid, i);
    if (!rad) return false;
    init_elt_tab_idc(e, rad, i);
    init_elt_tab_idc(f, new t_constante(nullptr, coef_zero()), i);
  }
  return !t_cctx::haveError();
}
}  // namespace

template <class P, class PC>
int polrdexactimmreel_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                                    t_idcommon*& radii, t_idcommon*& flags) {
  if (!realonly) return polrdimmreel_root_num_coef<P, PC>(ctx, c, realonly, limit, roots, radii, flags);
  double w = limit > 0 ? 6e-15 / (10.0 * limit) : 0.0;
  if (!std::isnormal(w)) w = 0.0;
  t_idcommon* intervals = nullptr;
  int n = coef_rec(*c).roots_interval_coef(ctx, c, realonly, intervals, w);
  roots = radii = flags = nullptr;
  if (n > 0 && !t_cctx::haveError()) {
    // the array holds every lower bound, then every upper bound
    auto* a = dynamic_cast<t_tableau*>(intervals);
    if (!a || a->getSize() < 2 * (int64_t)n || !midpoints(ctx, a, n, roots, radii, flags)) {
      release(roots), release(radii), release(flags);
      if (!t_cctx::haveError()) zlk_runerror(ctx, 473, "polrdexactimmreel_root_num_coef");
      n = 0;
    }
  }
  release(intervals);
  return n;
}

namespace {
// x enclosed in [inf, sup] at the interval's precision.
void enclose(t_intfpmp& d, double x) {
  mpfr_set_d(d.inf, x, MPFR_RNDD);
  mpfr_set_d(d.sup, x, MPFR_RNDU);
}
void enclose(t_intfpmp& d, const __mpfr_struct* x) {
  mpfr_set(d.inf, x, MPFR_RNDD);
  mpfr_set(d.sup, x, MPFR_RNDU);
}
void enclose(t_intfpmp& d, const t_dbiasinterval& x) {
  mpfr_set_d(d.inf, x.inf, MPFR_RNDD);
  mpfr_set_d(d.sup, x.sup, MPFR_RNDU);
}
}  // namespace

// Memory refused (error 436) on the way leaves q empty, the cells made released.
template <class P>
void polrdintfpmp_enclose(t_polrdintfpmp& q, const P& p) {
  q.init_set(p.getvar(), p.getdegreemin(), p.getdegreemax());
  int made = p.getdegreemin();
  try {
    for (; made <= p.getdegreemax(); ++made) {
      allocate(*q.getcoef(made));
      enclose(*q.getcoef(made), *p.getcoef(made));
    }
  } catch (...) {
    while (made > p.getdegreemin()) clear(*q.getcoef(--made));
    q.clear_nocontent();
    throw;
  }
}
template <class P>
int polrdintfpmp_roots_interval_coef2(t_cctx* ctx, const coef* c, bool, t_idcommon*& result, double width) {
  t_polrd_owned<t_polrdintfpmp> held;
  t_polrdintfpmp& q = held.get();
  polrdintfpmp_enclose(q, coef2type<P>(*c));
  // the signs of a NaN or of an infinity decide nothing: the isolation would
  // find no root, or never end
  for (int d : zlk_degrees(q.getdegreemin(), q.getdegreemax()))
    if (!mpfr_number_p(q.getcoef(d)->inf) || !mpfr_number_p(q.getcoef(d)->sup)) {
      q.clear();
      result = nullptr;
      zlk_runerror(ctx, 792, "roots_interval");
      return 0;
    }
  return polrd_realroot_float(ctx, q, result, width);
}

namespace {
// A series polynomial in one variable rebuilt with numeric polynomial leaves
// in a private context; x stays a series polynomial when c has more variables.
template <class S>
struct t_rebuilt {
  t_cctx own;
  coef x = coef_zero();
  t_rebuilt(t_cctx* ctx, const coef& c) {
    own.pushandcopyLocalCctx(ctx);
    own.setMode(ZLK_MODE_POLPV);
    try {
      polr_convert_from_coef(&own, x, coef2type<S>(c));
    } catch (...) {
      // memory refused (error 436): the sum so far goes, and the context
      annulcoef(&x);
      own.popLocalCctx();
      throw;
    }
  }
  ~t_rebuilt() {
    annulcoef(&x);
    own.popLocalCctx();
  }
  // dispatching again would come back to the same entry
  bool again() const { return x.flag == BH_POLP || x.flag == BH_POLY; }
};
}  // namespace

template <class S>
int polrgen_roots_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                           t_idcommon*& radii, t_idcommon*& flags) {
  t_rebuilt<S> r(ctx, *c);
  if (r.again()) return coefvtable_default_roots_num_coef(&r.own, c, realonly, limit, roots, radii, flags);
  return coef_rec(r.x).roots_num_coef(&r.own, &r.x, realonly, limit, roots, radii, flags);
}
template <class S>
int polrgen_roots_interval_coef(t_cctx* ctx, const coef* c, bool realonly, t_idcommon*& result, double width) {
  t_rebuilt<S> r(ctx, *c);
  if (r.again()) return coefvtable_default_roots_interval_coef(&r.own, c, realonly, result, width);
  return coef_rec(r.x).roots_interval_coef(&r.own, &r.x, realonly, result, width);
}

namespace {
template <class P, auto NUM, auto INTERVAL = nullptr>
void kind(t_coef_vtable* t) {
  t[P::kind].roots_num_coef = NUM;
  if constexpr (!std::is_same_v<decltype(INTERVAL), std::nullptr_t>) t[P::kind].roots_interval_coef = INTERVAL;
}
// The cells of every kind at once: the table's registrations are few, and
// these records are written only here and in the polynomials' own start-up,
// which leaves the root cells alone.
void all_cells(t_coef_vtable&) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  kind<t_polrddbl, &polrdimmreel_root_num_coef<t_polrddbl, t_polrdzdbl>,
       &polrdintfpmp_roots_interval_coef2<t_polrddbl>>(t);
  kind<t_polrdzdbl, &polrdimmcplx_root_num_coef<t_polrdzdbl>>(t);
  kind<t_polrdintmp, &polrdexactimmreel_root_num_coef<t_polrdintmp, t_polrdzdbl>>(t);
  kind<t_polrdzintmp, &polrdimmreel_root_num_coef<t_polrdzintmp, t_polrdzdbl>>(t);
  kind<t_polrdzratmp, &polrdimmreel_root_num_coef<t_polrdzratmp, t_polrdzdbl>>(t);
  kind<t_polrdfpmp, &polrdimmreel_root_num_coef<t_polrdfpmp, t_polrdzfpmp>,
       &polrdintfpmp_roots_interval_coef2<t_polrdfpmp>>(t);
  kind<t_polrdzfpmp, &polrdimmcplx_root_num_coef<t_polrdzfpmp>>(t);
  kind<t_polrdquad, &polrdimmreel_root_num_coef<t_polrdquad, t_polrdzquad>,
       &polrdintfpmp_roots_interval_coef2<t_polrdquad>>(t);
  kind<t_polrdzquad, &polrdimmcplx_root_num_coef<t_polrdzquad>>(t);
  kind<t_polrdratmp, &polrdexactimmreel_root_num_coef<t_polrdratmp, t_polrdzdbl>>(t);
  t[BH_POLRDINTDBL].roots_interval_coef = &polrdintfpmp_roots_interval_coef2<t_polrdintdbl>;
  t[BH_POLP].roots_num_coef = &polrgen_roots_num_coef<polplein>;
  t[BH_POLP].roots_interval_coef = &polrgen_roots_interval_coef<polplein>;
  t[BH_POLY].roots_num_coef = &polrgen_roots_num_coef<polynome>;
  t[BH_POLY].roots_interval_coef = &polrgen_roots_interval_coef<polynome>;
}
}  // namespace

template void polrdintfpmp_enclose(t_polrdintfpmp&, const t_polrddbl&);
template void polrdintfpmp_enclose(t_polrdintfpmp&, const t_polrdfpmp&);
template void polrdintfpmp_enclose(t_polrdintfpmp&, const t_polrdquad&);
template void polrdintfpmp_enclose(t_polrdintfpmp&, const t_polrdintdbl&);

void polr_roots_register() { coef_vtable_register_kindcells({.kind = BH_POLRDDBL, .own = all_cells}); }
