// Polynomials modulo a prime written as their ordinary coefficients, degree 0
// first, for the tests of the modular library.
#pragma once
#include <random>
#include <string>
#include <vector>
#include "algebra/simodp/upolymodp.h"

template <class T>
simodp::t_upolymodp<T> modpoly(const t_modscalar1<T>& m, const std::vector<unsigned long long>& c) {
  simodp::t_upolymodp<T> p((int)c.size() - 1, m);
  for (size_t i = 0; i < c.size(); ++i) p.set_from_ext((int)i, (T)(c[i] % m.getN()));
  return p;
}

template <class T>
std::vector<unsigned long long> ordinary(const simodp::t_upolymodp<T>& p) {
  std::vector<unsigned long long> v;
  for (int i = 0; i <= p.getdegree(); ++i) v.push_back(p.get_to_ext(i));
  return v;
}

// degree d, random residues, a non-zero leading one
template <class T>
simodp::t_upolymodp<T> randompoly(const t_modscalar1<T>& m, int d, std::mt19937_64& rng) {
  std::uniform_int_distribution<unsigned long long> u(0, m.getN() - 1), nz(1, m.getN() - 1);
  std::vector<unsigned long long> c(d + 1);
  for (int i = 0; i < d; ++i) c[i] = u(rng);
  c[d] = nz(rng);
  return modpoly(m, c);
}

template <class T>
t_modscalar1<T> modulus(unsigned long long p) {
  t_modscalar1<T> m;
  m.setN((T)p);
  return m;
}
