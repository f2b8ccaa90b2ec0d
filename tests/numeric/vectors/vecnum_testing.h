// The vector tables for the unit tests of vectors: the machine number kinds,
// the interpreter's world and the vector dispatch table, once per process as
// at start-up.
#pragma once
#include "language/interp_testing.h"
#include "numbers/machine_testing.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "numeric/numeric_startup.h"
#include "numeric/vectors/vecnum_vmath.h"
#include "numeric/vectors/vectors.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnumzq.h"

inline void vecnum_test_tables() {
  static bool done = [] {
    machine_test_tables();
    vecnum_vtable_init();
    vecnumintdbl_vtable_init();
    return true;
  }();
  (void)done;
}

// The tables with every vector kind: the multiprecision and exact ones too.
inline void vecnum_all_test_tables() {
  static bool done = [] {
    vecnum_test_tables();
    number_test_tables();
    vecnumfpmp_vtable_init();
    vecnumzfpmp_vtable_init();
    vecnumintmp_vtable_init();
    vecnumzintmp_vtable_init();
    vecnumratmp_vtable_init();
    vecnumzratmp_vtable_init();
    return true;
  }();
  (void)done;
}

// A double vector of the given values, and the values of a double vector.
template <class V = t_vecnumdbl>
V* vec(const std::vector<double>& x) {
  V* v = new V(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}
// A rational vector of the fractions n/d, reduced.
inline t_vecnumratmp* qvec(const std::vector<std::pair<long, long> >& x) {
  auto* v = new t_vecnumratmp(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    mpq_set_si(&v->get(i), x[i].first, (unsigned long)x[i].second);
    mpq_canonicalize(&v->get(i));
  }
  return v;
}
inline std::vector<double> values(const t_vecnum* v) {
  const auto* d = static_cast<const double*>(v->getData());
  return std::vector<double>(d, d + v->getSize());
}

// Whether got is want or lies within the vector functions' bound of it: NaN
// where want is NaN, an infinity where want is the same one, else at most
// ZLK_VMATH_ULPS ulps apart (the doubles counted between them).
inline bool within_vmath(double got, double want) {
  if (std::isnan(want) || std::isnan(got)) return std::isnan(want) && std::isnan(got);
  if (std::isinf(want) || std::isinf(got)) return got == want;
  auto order = [](double x) {
    int64_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
  };
  const int64_t a = order(got), b = order(want);
  return (a > b ? (uint64_t)a - (uint64_t)b : (uint64_t)b - (uint64_t)a) <= (uint64_t)ZLK_VMATH_ULPS;
}

// A world with the vector tables.
class VecnumWorld : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    vecnum_test_tables();
  }
};
