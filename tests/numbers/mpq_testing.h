// Exact rationals of gmpxx as number cells and back, for the tests that build
// exact inputs and read exact results by value.
#pragma once
#include <gmp.h>
#include <gmpxx.h>
#include <optional>
#include "coef/coefvalue.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"

// A new rational cell holding q (the kernel's copy takes a writable record).
inline coef coef_test_rational(const mpq_class& q) {
  mpq_t v;
  mpq_init(v);
  mpq_set(v, q.get_mpq_t());
  coef c = copy2coef(v);
  mpq_clear(v);
  return c;
}

// The value of a zero, GMP integer or GMP rational cell; nothing for any other kind.
inline std::optional<mpq_class> coef_test_exact(const coef& c) {
  if (c.flag == BH_ZERO) return mpq_class(0);
  if (c.flag == BH_INTMP) return mpq_class(mpz_class(intmpof(c)));
  if (c.flag == BH_RATMP) return mpq_class(ratmpof(c));
  return std::nullopt;
}
