// Small builders and readers of integer polynomials, and of polynomials
// modulo p^l, for the tests of the univariate factorization.
#pragma once
#include <gmp.h>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "algebra/factor/upoldintmp.h"
#include "algebra/factor/upoldmodpl.h"
#include "runtime/objects/objects.h"

// The coefficients from degree 0 up, as decimal strings (any size).
inline t_upoldintmp poly(const std::vector<std::string>& c) {
  t_upoldintmp r((int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set_str(r.get_coef_ref((int)i), c[i].c_str(), 10);
  r.remove0();
  return r;
}
inline t_upoldintmp poly(const std::vector<long>& c) {
  t_upoldintmp r((int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set_si(r.get_coef_ref((int)i), c[i]);
  r.remove0();
  return r;
}
// x in decimal (GMP's allocator is the kernel's: the text goes to a buffer)
inline std::string mpz_text(const __mpz_struct* x) {
  std::vector<char> b(mpz_sizeinbase(x, 10) + 2);
  mpz_get_str(b.data(), 10, x);
  return std::string(b.data());
}
// "lo:c_lo c_lo+1 ...", the stored range and its coefficients; "0" for zero
inline std::string text(const t_upoldintmp& a) {
  if (a.zero_p()) return "0";
  std::ostringstream s;
  s << a.getdegreemin() << ":";
  for (int i = a.getdegreemin(); i <= a.getdegree(); ++i) {
    s << (i > a.getdegreemin() ? " " : "") << mpz_text(a.get_coef(i));
  }
  return s.str();
}
inline std::string text(const t_upoldmodpl& a) { return text(t_upoldmodpl::coef_Zpl_to_Z(a)); }
inline std::string text(const t_intmp2& a) { return mpz_text(a.get_value()); }

// Random centred residues modulo p^l of degree exactly d (leading
// coefficient non-zero), lowest degree 0.
inline t_upoldmodpl random_modpl(std::mt19937_64& rng, uint16_t p, uint32_t l, int d) {
  const t_intmp2 pl = compute_pl(p, l);
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, (unsigned long)rng());
  t_upoldintmp a(d);
  for (int i = 0; i <= d; ++i) mpz_urandomm(a.get_coef_ref(i), st, pl.get_value());
  if (!mpz_sgn(a.get_coef(d))) mpz_set_ui(a.get_coef_ref(d), 1);
  gmp_randclear(st);
  return t_upoldmodpl(p, l, std::move(a), false);
}
// The same with degree d and a leading coefficient 1.
inline t_upoldmodpl random_monic_modpl(std::mt19937_64& rng, uint16_t p, uint32_t l, int d) {
  t_upoldmodpl a = random_modpl(rng, p, l, d);
  t_upoldintmp c = t_upoldmodpl::coef_Zpl_to_Z(a);
  c.widen(0, d);
  mpz_set_ui(c.get_coef_ref(d), 1);
  return t_upoldmodpl(p, l, std::move(c), false);
}

// A test with a current context of its own.
class UpolTest : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_cctx* old;
  UpolTest() : old(t_cctx::getLocalCctx()) { t_cctx::setLocalCctx(&ctx); }
  ~UpolTest() override { t_cctx::setLocalCctx(old); }
};
