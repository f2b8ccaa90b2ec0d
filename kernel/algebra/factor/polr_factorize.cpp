// The factorization entry of dense GMP-integer polynomials (kind 27), and the
// factorization of a coefficient through it.
#include "algebra/factor/factor.h"
#include "algebra/factor/upoldintmp.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "polynomials/polr_denominators.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"

namespace {
void polrintmp_factorize(t_cctx*, const coef* a, t_idcommon*& factors, t_idcommon*& multiplicities) {
  t_upoldintmp u;
  u = polrdimm_coef2type<t_polrdintmp>(*a);
  u.factorize(factors, multiplicities, u.get().getvar());
}

// p = (L p) / L, L the common denominator: the integer polynomial L p is
// factored, and L divides its content
void polrratmp_factorize(t_cctx*, const coef* a, t_idcommon*& factors, t_idcommon*& multiplicities) {
  const t_polrdratmp& p = polrdimm_coef2type<t_polrdratmp>(*a);
  t_intmp2 l(1);
  polrd_lcm_denominators(l.get_ref(), p);
  t_polrdintmp scaled;
  polrd_scale_den(scaled, p, l.get_value());
  t_upoldintmp u(std::move(scaled));
  u.factorize(factors, multiplicities, p.getvar(), l.get_value());
}

// a number is its own factorization
void constant_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities) {
  t_tableau* fa = creeinit_tab(1);
  t_tableau* mu = fa ? creeinit_tab(1) : nullptr;
  if (!mu) {
    if (fa) delete_tab(fa);
    return;
  }
  init_elt_tab_idc(fa, new t_constante(nullptr, copycoef(*c)), 0);
  // the multiplicity is an integer, not a residue
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setModenum(NUMRATMP);
  init_elt_tab_idc(mu, new t_constante(nullptr, 1), 0);
  local.popLocalCctx();
  factors = fa;
  multiplicities = mu;
}
}  // namespace

void polrdimm_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities) {
  factors = multiplicities = nullptr;
  // the factorization runs on GMP integers or on residues: the other modes'
  // coefficients are refused before they are converted
  if (ctx->getModenum() != NUMRATMP && ctx->getModenum() != NUMINTMOD) {
    modenum_runerror_exact(ctx, 135);
    return;
  }
  if (coef_rec(*c).idflag == IDF_CONSTANTE) {
    constant_factorize(ctx, c, factors, multiplicities);
    return;
  }
  {
    t_switchcctx2POLPV s(ctx);
    t_cctx* local = s.getcctx();
    // the forms of c, released however the factorization ends, memory
    // refused too (error 436)
    t_coef_owned x(copycoef(*c));
    // a sparse series polynomial becomes a dense one
    int keep = 0;
    mode_convert(local, &x.get(), 0, 0, &keep);
    t_coef_owned y(coef_zero());
    if (x.get().flag == BH_POLP) polr_convert_from_coef(local, y.get(), coef2type<polplein>(x.get()));
    else y.reset(copycoef(x.get()));
    coef_rec(y.get()).factorize(local, &y.get(), factors, multiplicities);
  }
  try {
    if (factors) factors = factors->Vupdatevalue(ctx, true);
    // multiplicities are counts: modulo p they stay integers (a residue would
    // read the multiplicity p as 0)
    if (multiplicities && ctx->getModenum() != NUMINTMOD) multiplicities = multiplicities->Vupdatevalue(ctx, true);
  } catch (...) {
    // memory refused (error 436): no factorization is handed out
    if (factors) factors->Vdelete();
    if (multiplicities) multiplicities->Vdelete();
    factors = multiplicities = nullptr;
    throw;
  }
}

void polr_factorize_register() {
  coef_register_kindinit([](t_cctx*) {
    g_zlk_coef_vtable[BH_POLRDINTMP].factorize = &polrintmp_factorize;
    g_zlk_coef_vtable[BH_POLRDRATMP].factorize = &polrratmp_factorize;
  });
  zlk_serie_setfactorize(polrdimm_factorize);
}
