// Fourier blocks for the tests: descriptors and blocks from plain lists, and
// the elements of real and complex double blocks read back.
#pragma once
#include <complex>
#include <random>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coef_numtypes.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "numbers/complex/complex.h"

inline fourvardeg* cf_test_descr(const std::vector<t_variable*>& v, const std::vector<std::pair<int, int>>& r) {
  fourvardeg* d = fvd_cree((uint32_t)v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    d->var[i] = v[i];
    d->lower[i] = r[i].first;
    d->upper[i] = r[i].second;
  }
  return d;
}
// A double, complex-double or GMP-integer block holding the values in index
// order (complex: real parts, imaginary parts im).
inline fourcoef cf_test_block(const std::vector<t_variable*>& v, const std::vector<std::pair<int, int>>& r, int kind,
                              const std::vector<double>& values, const std::vector<double>& im = {}) {
  fourcoef f = cf_cree_init(kind, cf_test_descr(v, r));
  for (size_t i = 0; i < values.size(); ++i) {
    if (kind == BH_DBL) hcoef_elem<double*>(f.block->data, (int64_t)i) = values[i];
    if (kind == BH_ZDBL) hcoef_elem<complexe*>(f.block->data, (int64_t)i) = {values[i], im.empty() ? 0 : im[i]};
    if (kind == BH_INTMP) mpz_set_d(hcoef_elem<__mpz_struct(*)[1]>(f.block->data, (int64_t)i), values[i]);
  }
  return f;
}
// Real parts of a double or complex-double block, in index order.
inline std::vector<double> cf_test_doubles(const fourcoef& f) {
  std::vector<double> out;
  for (int i = 0; i < f.block->count; ++i)
    out.push_back(f.block->kind == BH_ZDBL ? hcoef_elem<complexe*>(f.block->data, i).re
                                           : hcoef_elem<double*>(f.block->data, i));
  return out;
}
inline std::vector<double> cf_test_imag(const fourcoef& f) {
  std::vector<double> out;
  for (int i = 0; i < f.block->count; ++i) out.push_back(hcoef_elem<complexe*>(f.block->data, i).im);
  return out;
}

// A value as the tests compare it: its element kind (the coefficient's kind
// when it is no block), every element as a complex number, and its box.
struct t_cf_seen {
  int kind = -1;
  std::vector<std::complex<double>> z;
  std::vector<std::pair<int, int>> box;
};
inline t_cf_seen cf_test_seen(const coef& c) {
  t_cf_seen s;
  s.kind = c.flag;
  if (c.flag != BH_FOURIER) return s;
  const fourcoef& f = coef_cf(c);
  s.kind = f.block->kind;
  for (int i = 0; i < f.block->count; ++i) {
    const complexe e = coef2zdbl(Hextract(f.block, i));
    s.z.push_back({e.re, e.im});
  }
  for (uint32_t i = 0; i < f.descr->count; ++i) s.box.push_back({f.descr->lower[i], f.descr->upper[i]});
  return s;
}
// The same, the value released.
inline t_cf_seen cf_test_taken(coef c) {
  const t_cf_seen s = cf_test_seen(c);
  annulcoef(&c);
  return s;
}
inline bool cf_test_near(const std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& b,
                         double eps = 1e-15) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > eps) return false;
  return true;
}

// A script text: a sum of k·a^i·z^p·w^q with small integers, exact in every
// mode and inside the box z in [-2, 2], w in [0, 1].
inline std::string cf_test_random_series(std::mt19937& g) {
  std::uniform_int_distribution<int> terms(1, 7), k(-4, 4), deg(0, 2), zdeg(-2, 2), wdeg(0, 1);
  std::string s = "0";
  for (int n = terms(g); n > 0; --n) {
    const int c = k(g);
    s += " + (" + std::to_string(c ? c : 3) + ")*a^" + std::to_string(deg(g)) + "*z^" + std::to_string(zdeg(g)) +
         "*w^" + std::to_string(wdeg(g));
  }
  return s;
}
