// Queries of the dense multivariate polynomials modulo p that walk their
// arrays: terms, leading coefficient, degrees, and the scaling by the leading
// coefficient.
#include "algebra/simodp/mfdpolymodp.h"

namespace simodp {

int64_t t_mfdpolymodp::count_term() const {
  int64_t n = 0;
  for (int i = 0; i <= coeffs.getdegree(); ++i) n += coeffs.cget(i) != 0;
  return n;
}

// Along the highest child of every node, down to the residue.
t_mfdpolymodp::T t_mfdpolymodp::get_lcoeff() const {
  if (nvar < 0) return 0;
  uint64_t i = 0;
  for (int k = 0; k < nvar; ++k) i = nodes[i].get_offset_lcoeff();
  return coeffs.cget((int)i);
}

int32_t t_mfdpolymodp::get_lcoeff_totaldegree() const {
  int32_t d = 0;
  uint64_t i = 0;
  for (int k = 0; k < nvar; ++k) {
    d += nodes[i].degmax;
    i = nodes[i].get_offset_lcoeff();
  }
  return d;
}

// The level of xa is nvar - a. An inner level of the zero polynomial is empty:
// it has no degree, and -2 stands for it as for the zero root.
int32_t t_mfdpolymodp::degreemax(int a) const {
  const int L = nvar - a;
  const uint64_t first = levels[(uint64_t)L].first, end = levels[(uint64_t)L - 1].first;
  if (first >= end) return -2;
  int32_t d = nodes[first].degmax;
  for (uint64_t i = first + 1; i < end; ++i)
    if (!nodes[i].is_zero_poly() && nodes[i].degmax > d) d = nodes[i].degmax;
  return d;
}

void t_mfdpolymodp::muldiv_lcoeff(T a) {
  coeffs.muldivexact(a, get_lcoeff());
  canonicalize_num();
}

bool t_mfdpolymodp::same_structure(const t_mfdpolymodp& b) const {
  if (nvar != b.nvar || nodes.size() != b.nodes.size() || coeffs.getdegree() != b.coeffs.getdegree()) return false;
  for (uint64_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] != b.nodes[i]) return false;
  return true;
}

}  // namespace simodp
