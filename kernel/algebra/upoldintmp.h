// Dense univariate GMP-integer polynomials as the univariate factorization
// sees them: one dense numeric polynomial of kind 27 it owns.
#pragma once
#include "polynomials/polr_container.h"
#include "polynomials/polrd.h"
#include "runtime/coef.h"

class t_cctx;
class t_idcommon;
class t_variable;

class t_upoldintmp {
 public:
  t_upoldintmp() { m_p.setempty(); }
  ~t_upoldintmp() { m_p.clear(); }
  t_upoldintmp(const t_upoldintmp&) = delete;
  t_upoldintmp& operator=(const t_upoldintmp&) = delete;
  t_upoldintmp& operator=(const t_polrdintmp& p) {
    m_p.clear();
    copy(m_p, p);
    return *this;
  }
  const t_polrdintmp& get() const { return m_p; }
  // Two arrays of equal length: the irreducible factors as polynomials in v,
  // then their multiplicities; null both after an error.
  void factorize(t_idcommon*& factors, t_idcommon*& multiplicities, t_variable* v) const;

 private:
  t_polrdintmp m_p;
};

// The factorization of a coefficient: kind 27 directly, a series
// polynomial in one variable after its conversion in the mode POLPV; the
// arrays come back in the caller's representation.
void polrdimm_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities);
