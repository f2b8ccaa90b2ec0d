// Block kernels over the variables of a block that depend on one angular
// variable v: each such variable x_j stands for exp(i m_j v), so the monomial
// of exponents e_j has frequency w0 + i (e_1 m_1 + ... + e_n m_n) in v, w0 a
// base term of the caller. Integration over v divides every element by its
// frequency (numerator / frequency) or, when the frequency vanishes, keeps it
// as a secular term of a second block; derivation multiplies it by its
// frequency; splitting keeps it in the block or in its copy as its monomial
// holds a dependent variable or not.
//
// Frequencies are computed in the number family of the block's kind through
// the coefficient arithmetic, with the base term and the multipliers first
// brought into that family (a double multiplier for an exact block becomes a
// rational), so that an exact block stays exact and an interval block gets
// enclosures. The kernels are templates over the compaction policy and the
// exponent-table class; the integration kernel also over its complex kind K
// and its secular kind KS. A failure is a numbered run-time error and the
// kernel returns before it changes the block the caller keeps.
#pragma once
#include <vector>
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefvtable.h"
#include "series/calculus/calculus.h"

class t_cctx;


// The base term and the multipliers of the dependent variables in the number
// family of block kind `kind`, owned until destruction.
class t_hvarang {
 public:
  t_hvarang() = default;
  t_hvarang(const t_hvarang&) = delete;
  t_hvarang& operator=(const t_hvarang&) = delete;
  ~t_hvarang();
  // false after run-time error 473 naming `who` when a value has no form in
  // that family.
  bool init(int kind, const coef& base, int n, const int* pos, const coef* mult, const char* who);
  // w0 + i sum e_j m_j for the monomial of rank r of the table (class W).
  template <class W>
  coef frequency(t_cctx* ctx, const t_homogtabexp_base* tab, int r) const {
    const W* t = static_cast<const W*>(tab);
    std::vector<int> e(m_mult.size());
    for (size_t j = 0; j < e.size(); ++j) e[j] = (int)t->get(r, m_pos[j]);
    return frequency(ctx, e.data());
  }

 private:
  coef frequency(t_cctx* ctx, const int* e) const;
  int m_kind = 0;
  coef m_base = coef_zero();
  std::vector<coef> m_mult;
  const int* m_pos = nullptr;
};

// Whether the monomial of rank r holds one of the n variables at positions pos.
template <class W>
bool hvarang_depends(const t_homogtabexp_base* tab, int r, int n, const int* pos) {
  const W* t = static_cast<const W*>(tab);
  for (int j = 0; j < n; ++j)
    if (t->get(r, pos[j]) != 0) return true;
  return false;
}

// Integration over v of the block `periodic` (a copy of `secular`, same
// layout, of kind K or converted to K first: a Gaussian-integer copy becomes
// a complex GMP rational block). Secular elements become zero in the periodic
// block and stay in the secular one; the others are multiplied by
// numerator / frequency in the periodic block and become zero in the secular
// one. An interval frequency holding 0 but not only 0 is run-time error 714,
// found before the secular block changes.
template <int K, int KS, class C, class W>
void zlk_Hcoef_integ_varang_Hcoef(Hcoef* periodic, Hcoef* secular, coef* base, int numerator, int n, int* pos,
                                  coef* mult, t_homogtabexp_base const* tab, double threshold);

// Derivation through the dependent variables, in place: every stored element
// times base + i sum e_j m_j; a real block becomes its complex partner first,
// an empty block is left as it is. Elements that become zero stay stored.
template <class C, class W>
void zlk_Hcoef_Hbcderdep_Hcoef(t_cctx* ctx, Hcoef* b, t_homogtabexp_base const* tab, coef base, char n, int* pos,
                               coef* mult);

// Splitting of a block and its copy (same layout): an element whose monomial
// holds a dependent variable is cleared in the copy, any other in the block.
template <class C, class W>
void zlk_Hcoef_splitser_Hcoef(Hcoef* b, Hcoef* copy, t_homogtabexp_base const* tab, int n, int const* pos);

// The integration, derivation and splitting cells of number kind a.
void hcoef_varang_numbercells(int a);
// The derivation cells of the zero kind: an empty block has nothing to derive.
void hcoef_varang_zerocells(t_coef_vtable& z);
