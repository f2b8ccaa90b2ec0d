// Shared set-up of the numeric polynomial tests: a current context with its
// own precision and two variables, and the reading and writing of small
// integer values in the cells of every number type.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "coef/coef_numtypes.h"
#include "coef/coefkind.h"
#include "polynomials/polr_elem.h"
#include "numbers/common/common.h"
#include "runtime/objects/objects.h"

class PolrTest : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_cctx* old;
  t_variable* x;
  t_variable* y;

  PolrTest() : old(t_cctx::getLocalCctx()) {
    t_cctx::setLocalCctx(&ctx);
    x = new t_variable("x");
    y = new t_variable("y");
  }
  ~PolrTest() override {
    delete x;
    delete y;
    t_cctx::setLocalCctx(old);
  }
};

// A raw cell made live holding v; the GMP values are shifted past one limb so
// that they own heap storage (a leak or a double release shows under ASan).
inline void setv(double& c, long v) { c = (double)v; }
inline void setv(__mpz_struct (&c)[1], long v) {
  mpz_init_set_si(c, v);
  mpz_mul_2exp(c, c, 130);
}
inline void setv(__mpq_struct (&c)[1], long v) {
  mpq_init(c);
  mpz_set_si(mpq_numref(c), v);
  mpz_mul_2exp(mpq_numref(c), mpq_numref(c), 130);
}
inline void setv(__mpfr_struct (&c)[1], long v) {
  mpfr_init2(c, 80);
  mpfr_set_si(c, v, MPFR_RNDN);
}
inline long getv(const double& c) { return (long)c; }
inline long getv(const __mpz_struct (&c)[1]) {
  mpz_t t;
  mpz_init(t);
  mpz_tdiv_q_2exp(t, c, 130);
  const long v = mpz_get_si(t);
  mpz_clear(t);
  return v;
}
inline long getv(const __mpq_struct (&c)[1]) {
  mpz_t t;
  mpz_init(t);
  mpz_tdiv_q_2exp(t, mpq_numref(c), 130);
  const long v = mpz_get_si(t);
  mpz_clear(t);
  return v;
}
inline long getv(const __mpfr_struct (&c)[1]) { return mpfr_get_si(c, MPFR_RNDN); }

// The degree range and the values of a dense container, lowest degree first.
struct t_dense {
  int dmin, dmax;
  std::vector<long> v;
  bool operator==(const t_dense& o) const { return dmin == o.dmin && dmax == o.dmax && v == o.v; }
};
inline std::ostream& operator<<(std::ostream& os, const t_dense& d) {
  os << "[" << d.dmin << ".." << d.dmax << "]";
  for (long x : d.v) os << " " << x;
  return os;
}
template <class P>
t_dense dense_of(const P& p) {
  t_dense d{p.getdegreemin(), p.getdegreemax(), {}};
  for (auto it = p.getiter(); it.end(); it.next()) d.v.push_back(getv(*it.getcoef()));
  return d;
}
// p over [dmin, dmin + n - 1] holding the values.
template <class P>
void dense_set(P& p, t_variable* v, int dmin, const std::vector<long>& vals) {
  p.init_set(v, dmin, dmin + (int)vals.size() - 1);
  for (size_t i = 0; i < vals.size(); ++i) setv(*p.getcoef(dmin + (int)i), vals[i]);
}

// The number kinds of the promotion grid and the number kind of each
// polynomial kind's coefficients.
inline constexpr int kNumberKinds[] = {
#define ZLK_POLR_NUMBER_KIND(S, T, K) BH_##K,
    ZLK_POLR_NUMBERS(ZLK_POLR_NUMBER_KIND)
#undef ZLK_POLR_NUMBER_KIND
};
struct t_polykinds {
  int dense, sparse, number;
};
inline constexpr t_polykinds kPolyKinds[] = {
#define ZLK_POLR_KINDS(S, T, K) {BH_POLRD##K, BH_POLRS##K, BH_##K},
    ZLK_POLR_NUMBERS(ZLK_POLR_KINDS)
#undef ZLK_POLR_KINDS
};
