// The common-denominator entries of the GMP polynomial kinds.
#include "polynomials/polr_denominators.h"
#include <gmpxx.h>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "runtime/errors/errors.h"

// The multiple starts at 1, neutral for lcm, and p is walked twice: once to gather L, once to
// scale. For x/2 + 2/3, L is 6 and out is 3x + 4.
void polrd_normalize_den1(t_cctx*, t_polrdintmp& out, const t_polrdratmp& p) {
  mpz_class l(1);
  polrd_lcm_denominators(l.get_mpz_t(), p);
  polrd_scale_den(out, p, l.get_mpz_t());
}

namespace {
// The running multiple is a GMP integer (or zero): lcm with p's denominators.
template <class P>
void ppcm_denominateur_coef(t_cctx* ctx, coef* acc, const coef* c) {
  if constexpr (std::is_same_v<typename P::elem_t, __mpq_struct[1]>) {
    // Any other kind raises error 516 and leaves the accumulator as it was.
    if (acc->flag != BH_INTMP && acc->flag != BH_ZERO) {
      zlk_runerror(ctx, 516, "ppcm_denominateur", coef_kindword(acc->flag));
      return;
    }
    mpz_t m, l;
    mpz_init(m);
    mpz_init_set_ui(l, 1);
    if (acc->flag == BH_INTMP) coef2data(m, *acc);
    polrd_lcm_denominators(l, coef2type<P>(*c));
    // With 4 held and denominators 2 and 3, l goes from 6 to 12; a zero accumulator leaves m at 0,
    // and lcm with 0 is 0.
    mpz_lcm(l, l, m);
    mpz_clear(m);
    annulcoef(acc);
    *acc = move2coef(l);
    mpz_clear(l);
  }
}
// Integer coefficients have denominator 1, so no multiple changes; the accumulator's kind goes
// unchecked here.
void nothing(t_cctx*, coef*, const coef*) {}
}  // namespace

void zlk_polr_denominators_vtable_init_dense() {
  g_zlk_coef_vtable[BH_POLRDINTMP].ppcm_denominateur = &nothing;
  g_zlk_coef_vtable[BH_POLRDRATMP].ppcm_denominateur = &ppcm_denominateur_coef<t_polrdratmp>;
}
void zlk_polr_denominators_vtable_init_sparse() {
  g_zlk_coef_vtable[BH_POLRSINTMP].ppcm_denominateur = &nothing;
  g_zlk_coef_vtable[BH_POLRSRATMP].ppcm_denominateur = &ppcm_denominateur_coef<t_polrsratmp>;
}
