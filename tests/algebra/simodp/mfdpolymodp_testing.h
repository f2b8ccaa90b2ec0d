// Dense multivariate polynomials modulo p against a model: a map from
// exponent vectors (x0 first) to ordinary non-zero residues.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "algebra/simodp/mfdpolymodp.h"

// Lets a test run an operation on a t_mfdpolymodp and the same one on a plain map, then compare
// the two. mfd_terms reads a polynomial into the map and mfd_from_terms builds one from it, so
// Montgomery form is left and entered only there and the models work on ordinary residues. Map
// equality is polynomial equality only while no zero residue is stored and the keys of one map
// have one length, a rule the readers, models and generator keep. mfd_identical compares the
// stored layout instead.
typedef std::map<std::vector<int>, unsigned long long> t_terms;
using simodp::t_mfdpolymodp;
using mfpoly::t_mfdnode;

inline t_modscalar1<unsigned int> mfd_modulus(unsigned int p) {
  t_modscalar1<unsigned int> m;
  m.setN(p);
  return m;
}

// The terms below node i at depth k, e holding the exponents of x0 ... x(k-1).
inline void mfd_terms_rec(const t_mfdpolymodp& P, uint64_t i, int k, std::vector<int>& e, t_terms& out) {
  const t_mfdnode& x = P.nodes[i];
  if (x.is_zero_poly()) return;
  for (int d = x.degmin; d <= x.degmax; ++d) {
    e.push_back(d);
    // For the last variable the degrees of x lead to residues; before that each degree leads to a
    // child node. The push and pop around both branches leave e as the caller had it.
    if (k + 1 == P.nvar) {
      const unsigned c = P.getmodp().to_ext(P.get_coeff(x, d));
      if (c) out[e] = c;
    } else {
      mfd_terms_rec(P, x.get_offset_degree(d), k + 1, e, out);
    }
    e.pop_back();
  }
}
inline t_terms mfd_terms(const t_mfdpolymodp& P) {
  t_terms t;
  // With no variables there is no node to walk: the constant is coefficient 0 and its key is the
  // empty vector.
  if (P.nvar == 0) {
    const unsigned c = P.getmodp().to_ext(P.get_coeff(0));
    if (c) t[{}] = c;
    return t;
  }
  std::vector<int> e;
  mfd_terms_rec(P, 0, 0, e, t);
  return t;
}

// The trimmed polynomial of the terms: node ranges from the lowest to the
// highest exponent present, absent degrees inside as zero nodes or zeros.
inline void mfd_from_terms_rec(const t_terms& terms, int k, int n, const t_modscalar1<unsigned int>& m,
                               simodp::t_mfdscratchnodes& N, simodp::t_mfdscratchcoeffs& R, uint64_t x) {
  if (terms.empty()) {
    N[x].set_zero();
    return;
  }
  // Terms are grouped by the exponent of xk, but keys keep their full length, so the next level
  // can index them by k + 1. For x0^2*x1 + x0^4 the root gets lo 2, hi 4, len 3, and degree 3
  // becomes a zero node.
  std::map<int, t_terms> by;
  for (const auto& t : terms) by[t.first[(size_t)k]][t.first] = t.second;
  const int lo = by.begin()->first, hi = by.rbegin()->first;
  const uint64_t len = (uint64_t)(hi - lo + 1);
  if (k + 1 == n) {
    const uint64_t s = R.size();
    R.resize(s + len, 0);
    // A group holds exactly one term here: its keys agree on all exponents, and map keys are
    // distinct.
    for (const auto& g : by) R[s + (uint64_t)(g.first - lo)] = m.from_ext((unsigned)g.second.begin()->second);
    N[x] = t_mfdnode(lo, hi, s);
    return;
  }
  const uint64_t s = N.size();
  // The children's block is reserved before descending, because the recursion appends its own
  // blocks at the end of N and siblings must stay contiguous.
  N.resize(s + len);
  N[x] = t_mfdnode(lo, hi, s);
  for (int d = lo; d <= hi; ++d) {
    auto it = by.find(d);
    mfd_from_terms_rec(it == by.end() ? t_terms() : it->second, k + 1, n, m, N, R, s + (uint64_t)(d - lo));
  }
}
inline t_mfdpolymodp mfd_from_terms(const t_terms& terms, int n, const t_modscalar1<unsigned int>& m) {
  if (n == 0) {
    t_mfdpolymodp r(0, m);
    r.set_const(terms.empty() ? 0 : m.from_ext((unsigned)terms.begin()->second));
    return r;
  }
  simodp::t_mfdscratchnodes N(1);
  simodp::t_mfdscratchcoeffs R;
  mfd_from_terms_rec(terms, 0, n, m, N, R, 0);
  return t_mfdpolymodp::canonicalize(n, m, N, R);
}

inline t_terms model_add(const t_terms& a, const t_terms& b, unsigned long long p, bool sub) {
  t_terms r = a;
  for (const auto& t : b) {
    // A missing key reads as 0. For p = 7, 3 - 5 gives 3 + 2 = 5, while 5 - 5 gives 5 + 2 = 7, so
    // v is 0 and the term is erased.
    const unsigned long long v = (r[t.first] + (sub ? p - t.second : t.second)) % p;
    if (v)
      r[t.first] = v;
    else
      r.erase(t.first);
  }
  return r;
}
inline t_terms model_mul(const t_terms& a, const t_terms& b, unsigned long long p) {
  t_terms r;
  for (const auto& x : a)
    for (const auto& y : b) {
      std::vector<int> e = x.first;
      for (size_t i = 0; i < e.size(); ++i) e[i] += y.first[i];
      r[e] = (r[e] + x.second * y.second % p) % p;
    }
  // A sum can pass through zero and leave it again, so cancelled terms are dropped once all pairs
  // are in.
  for (auto it = r.begin(); it != r.end();) it = it->second ? std::next(it) : r.erase(it);
  return r;
}

// n variables, each degree in 0 ... maxdeg, about density of the box filled.
inline t_terms random_terms(int n, int maxdeg, double density, unsigned long long p, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<unsigned long long> c(1, p - 1);
  t_terms t;
  std::vector<int> e((size_t)n, 0);
  for (;;) {
    if (u(rng) < density) t[e] = c(rng);
    // Counts through the box like an odometer with x0 fastest: for n = 2 and maxdeg = 2, (2,0) is
    // followed by (0,1). When every digit wraps, i reaches n and e is all zeros again.
    int i = 0;
    while (i < n && e[(size_t)i] == maxdeg) e[(size_t)i++] = 0;
    if (i == n) break;
    ++e[(size_t)i];
  }
  // The result is never the zero polynomial: an empty draw gets a constant term.
  if (t.empty()) t[e] = c(rng);
  return t;
}

// Node for node: same variables, levels, nodes (offsets included, but for zero
// nodes, whose offset means nothing) and residues.
inline ::testing::AssertionResult mfd_identical(const t_mfdpolymodp& a, const t_mfdpolymodp& b) {
  if (a.nvar != b.nvar) return ::testing::AssertionFailure() << "variables " << a.nvar << " and " << b.nvar;
  for (int L = 0; L <= a.nvar; ++L)
    if (a.levels[(uint64_t)L] != b.levels[(uint64_t)L]) return ::testing::AssertionFailure() << "level " << L;
  if (a.nodes.size() != b.nodes.size())
    return ::testing::AssertionFailure() << "nodes " << a.nodes.size() << " and " << b.nodes.size();
  for (uint64_t i = 0; i < a.nodes.size(); ++i)
    if (a.nodes[i] != b.nodes[i] || (!a.nodes[i].is_zero_poly() && a.nodes[i].offset != b.nodes[i].offset))
      return ::testing::AssertionFailure() << "node " << i;
  if (!(a.coeffs == b.coeffs)) return ::testing::AssertionFailure() << "residues";
  return ::testing::AssertionSuccess();
}

// The polynomial in GP's syntax, variables x0, x1, ...
inline std::string gp_terms(const t_terms& t) {
  if (t.empty()) return "0";
  std::string s;
  for (const auto& x : t) {
    // Exponents of 0 are left out, and the map's order puts low x0 first: 5*x0^2 + 3*x1 comes out
    // as "3*x1^1+5*x0^2".
    if (!s.empty()) s += "+";
    s += std::to_string(x.second);
    for (size_t i = 0; i < x.first.size(); ++i)
      if (x.first[i]) s += "*x" + std::to_string(i) + "^" + std::to_string(x.first[i]);
  }
  return s;
}
