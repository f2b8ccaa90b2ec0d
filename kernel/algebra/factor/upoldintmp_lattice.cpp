// The true factors of a square-free integer polynomial by FLINT, whose
// factorization recombines the lifted factors by lattice reduction when they
// are many, so that no search over subsets explodes.
#include "algebra/factor/upoldintmp_factorize.h"
#include "numbers/libs/libs.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include "numbers/libs/libs.h"

namespace {
// FLINT's objects of the call, cleared however it ends: running out of memory
// may unwind from any allocation before, inside or after the factorization.
struct t_flintpoly {
  fmpz_poly_t p;
  explicit t_flintpoly(slong alloc) { fmpz_poly_init2(p, alloc); }
  ~t_flintpoly() { fmpz_poly_clear(p); }
};
struct t_flintfactors {
  fmpz_poly_factor_t f;
  t_flintfactors() { fmpz_poly_factor_init(f); }
  ~t_flintfactors() { fmpz_poly_factor_clear(f); }
};
}  // namespace

std::vector<t_upoldintmp> true_factors_lattice(const t_upoldintmp& f, bool* squarefree_out) {
  if (!zlk_flint_ready()) return {};
  t_flintpoly a(f.getdegree() + 1);
  for (int i = f.getdegreemin(); i <= f.getdegree(); ++i) fmpz_poly_set_coeff_mpz(a.p, i, f.get_coef(i));
  t_flintfactors fac;
  {
    // FLINT frees its temporaries only when the call returns: a refusal
    // inside it is served from the blocks set aside, and reported after
    t_flintcall call;
    fmpz_poly_factor(fac.f, a.p);
    call.done();
  }
  std::vector<t_upoldintmp> out;
  bool squarefree = true;
  for (slong k = 0; k < fac.f->num; ++k) {
    const fmpz_poly_struct* g = fac.f->p + k;
    const slong d = fmpz_poly_degree(g);
    if (fac.f->exp[k] != 1) squarefree = false;
    t_upoldintmp h((int)d);
    for (slong i = 0; i <= d; ++i) fmpz_poly_get_coeff_mpz(h.get_coef_ref((int)i), g, i);
    h.remove0();
    if (mpz_sgn(h.get_leadingcoef()) < 0) h.negate();
    out.push_back(std::move(h));
  }
  if (squarefree_out) *squarefree_out = squarefree;
  else if (!squarefree) out.clear();
  return out;
}
#endif
bool factor_lattice_built() { return zlk_flint_ready(); }
