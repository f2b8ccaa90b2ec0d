// Coefficient tables: a coefficient written as the sum of its monomials in
// chosen variables, given as two one-dimensional arrays of the same length.
#include <vector>
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/kinds/kinds.h"

int coeffs_tab2(t_cctx* cctx, coef* c, const couple* vars, t_idcommon*& coefs, t_idcommon*& monos) {
  coefs = monos = nullptr;
  std::vector<t_coefsplit> rows;
  if (!coeffs_tab2_list(cctx, c, vars, rows)) return 0;
  const auto n = (int64_t)rows.size();
  t_tableau* a = n <= INT32_MAX ? creeinit_tab((int32_t)n) : nullptr;
  t_tableau* b = a ? creeinit_tab((int32_t)n) : nullptr;
  if (!b) {
    if (a) a->Vdelete();
    else if (n > INT32_MAX) zlk_runerror(375, (long long)n);
    coeffs_tab2_free(rows);
    return 0;
  }
  for (int32_t k = 0; k < (int32_t)n; ++k) {
    init_elt_tab_coef(a, rows[k].coefficient, a->getelt(k));
    init_elt_tab_coef(b, rows[k].monomial, b->getelt(k));
  }
  coefs = a;
  monos = b;
  return 1;
}
