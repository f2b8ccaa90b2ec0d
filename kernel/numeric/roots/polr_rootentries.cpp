// The real-root and numeric-roots entries built on the drivers: the integer
// and rational kinds isolate their square-free part, and every sparse kind
// answers through its dense twin.
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/roots/roots.h"
#include "numeric/roots/polr_rootdrivers.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_denominators.h"
#include "polynomials/polr_deriv.h"
#include "polynomials/polr_gcd.h"
#include "polynomials/polrs.h"
#include "runtime/errors/errors.h"

namespace {

// The derivative, gcd and square-free part are held: each goes when memory
// is refused (error 436).
int polrdintmp_roots_interval_coef(t_cctx* ctx, const coef* c, bool, t_idcommon*& answer, double w) {
  const t_polrdintmp& p = coef2type<t_polrdintmp>(*c);
  t_polrd_owned<t_polrdintmp> d, g, u, v;
  polr_der_partielle(d.get(), p);
  polrdintmp_gcd(ctx, p, d.get(), g.get(), u.get(), v.get());
  // a gcd refused by size leaves no square-free part to isolate
  return zlk_errorflag() ? 0 : polrd_realroot(ctx, u.get(), answer, w);
}
int polrdratmp_roots_interval_coef(t_cctx* ctx, const coef* c, bool, t_idcommon*& answer, double w) {
  t_polrd_owned<t_polrdintmp> i, d;
  polrd_normalize_den1(ctx, i.get(), coef2type<t_polrdratmp>(*c));
  polr_der_partielle(d.get(), i.get());
  polrdintmp_divgcd(ctx, i.get(), d.get());
  return zlk_errorflag() ? 0 : polrd_realroot(ctx, i.get(), answer, w);
}
// The sparse kinds: the dense twin the context's representation gives.
int polrsimm_roots_interval_coef(t_cctx* ctx, const coef* c, bool b, t_idcommon*& answer, double w) {
  t_coef_owned d(coef_rec(*c).creutoplein(*c));
  return coef_rec(d.get()).roots_interval_coef(ctx, &d.get(), b, answer, w);
}
int polrsimm_roots_num_coef(t_cctx* ctx, const coef* c, bool b, int limit, t_idcommon*& r1, t_idcommon*& r2,
                            t_idcommon*& r3) {
  t_coef_owned d(coef_rec(*c).creutoplein(*c));
  return coef_rec(d.get()).roots_num_coef(ctx, &d.get(), b, limit, r1, r2, r3);
}

void polr_rootentries_cells(t_cctx*) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t[BH_POLRDINTMP].roots_interval_coef = &polrdintmp_roots_interval_coef;
  t[BH_POLRDRATMP].roots_interval_coef = &polrdratmp_roots_interval_coef;
  for (int k = BH_POLRSDBL; k <= BH_POLRSINTDBL; ++k) {
    t[k].roots_interval_coef = &polrsimm_roots_interval_coef;
    t[k].roots_num_coef = &polrsimm_roots_num_coef;
  }
}

}  // namespace

void polr_rootentries_register() { coef_register_kindinit(polr_rootentries_cells); }
