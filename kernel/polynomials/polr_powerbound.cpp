/*
 * Picks one instance of a template walk by the coefficient's kind; the walk names the variable to
 * the receiver, then passes it each nonzero term with its degree. Doubles go in as inexact,
 * integers and fractions as exact.
 */
#include "polynomials/polr_powerbound.h"
#include <gmp.h>
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "series/powers/powers.h"

namespace {
// Every stored number of P that is not zero, to out.
template <class P>
void hand(const coef& c, t_power_leafterms& out) {
  const P& p = coef2type<P>(c);
  out.variable(p.getvar());
  for (auto it = p.getiter(); it.end(); it.next()) {
    const auto& x = *it.getcoef();
    const int64_t d = it.getdegree();
    if constexpr (std::is_same_v<typename P::elem_t, double>) {
      if (x != 0) out.inexact(d, BH_DBL);
    } else if constexpr (std::is_same_v<typename P::elem_t, __mpz_struct[1]>) {
      if (mpz_sgn(x)) out.exact(d, x, nullptr);
    } else {
      if (!mpq_sgn(x)) continue;
      const __mpz_struct* den = mpq_denref(x);
      // A denominator of 1 is passed as null, the form integers use: 3/4 gives 3 and 4, 5/1 gives
      // 5 and null.
      out.exact(d, mpq_numref(x), mpz_cmp_ui(den, 1) ? den : nullptr);
    }
  }
}

bool polr_powerbound_read(const coef& c, t_power_leafterms& out) {
  switch ((int)c.flag) {
    case BH_POLRSINTMP: return hand<t_polrsintmp>(c, out), true;
    case BH_POLRDINTMP: return hand<t_polrdintmp>(c, out), true;
    case BH_POLRSRATMP: return hand<t_polrsratmp>(c, out), true;
    case BH_POLRDRATMP: return hand<t_polrdratmp>(c, out), true;
    case BH_POLRSDBL: return hand<t_polrsdbl>(c, out), true;
    case BH_POLRDDBL: return hand<t_polrddbl>(c, out), true;
    // Any other kind gets false before out is touched, so it holds no partial terms from this
    // call.
    default: return false;
  }
}
}  // namespace

void polr_powerbound_register() { zlk_power_setleafreader(polr_powerbound_read); }
