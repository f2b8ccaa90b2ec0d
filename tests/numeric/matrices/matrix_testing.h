// Matrices of numbers for the tests of matrix algebra: arrays built from rows
// of doubles or complex doubles, read back as complex numbers, and random
// fillings. The checks run in a started kernel (child_kernel.h), where every
// numeric mode and vector kind is registered.
#pragma once
#include <cmath>
#include <complex>
#include <string>
#include <random>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/complex/complex.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

typedef std::complex<double> zc;

// The named values of the started kernel's session.
inline t_cctx* ctx() { return t_cctx::getLocalCctx(); }
inline t_idcommon* named(const char* n) { return recherche_symbole(ctx(), n)->getData(); }
inline t_tableau* tab(const char* n) { return static_cast<t_tableau*>(named(n)); }
inline bool same_value(const t_idcommon* a, const t_idcommon* b) { return zlk_id_cmpeq<bool>(a, b); }
typedef std::vector<std::vector<zc>> zmatrix;

// An array 1..rows x 1..cols (or first..) whose element [i][j] is rows[i][j],
// a double when its imaginary part is 0.
inline t_tableau* matrix_of(const zmatrix& m, int32_t first = 1) {
  const int32_t r = (int32_t)m.size(), c = (int32_t)m[0].size();
  t_tableau* t = creeinit_tab2D(first, first + r - 1, first, first + c - 1);
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < c; ++j) {
      const zc z = m[i][j];
      const coef k = z.imag() == 0 ? doublcoef(z.real()) : complcoef(complexe{z.real(), z.imag()});
      init_elt_tab_idc(t, new t_constante(nullptr, k), i * c + j);
    }
  return t;
}

// A number of an element as a complex double.
inline zc number_of(const t_idcommon* o) {
  const coef& c = static_cast<const t_constante*>(o)->getcoef();
  const complexe z = coef2zdbl(c);
  return {z.re, z.im};
}

// The numbers of a two-dimensional array by rows.
inline zmatrix numbers_of(const t_tableau* t) {
  const int32_t r = t->getdim1(), c = t->getnbdim() > 1 ? t->getdim2() : 1;
  zmatrix m(r, std::vector<zc>(c));
  for (int32_t k = 0; k < r * c; ++k) m[k / c][k % c] = number_of(t->getid(k));
  return m;
}

// n x n entries of small integers over 4 (exact in doubles and rationals),
// complex when asked.
inline zmatrix random_matrix(std::mt19937& rng, int n, bool complexvalues) {
  std::uniform_int_distribution<int> d(-12, 12);
  zmatrix m(n, std::vector<zc>(n));
  for (auto& row : m)
    for (auto& x : row) x = zc(d(rng) / 4.0, complexvalues ? d(rng) / 4.0 : 0.0);
  return m;
}

// Statements that declare name and fill it with m, whose entries are
// quarters (as random_matrix gives): exact in the rational modes.
inline std::string matrix_script(const char* name, const zmatrix& m) {
  const size_t n = m.size(), c = m[0].size();
  std::string s = std::string("dim ") + name + "[1:" + std::to_string(n) + ",1:" + std::to_string(c) + "]$";
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < c; ++j)
      s += std::string(" ") + name + "[" + std::to_string(i + 1) + "," + std::to_string(j + 1) + "]=(" +
           std::to_string((long)std::lround(4 * m[i][j].real())) + "+(" +
           std::to_string((long)std::lround(4 * m[i][j].imag())) + ")*i)/4$";
  return s;
}

inline bool near(zc a, zc b, double tol) { return std::abs(a - b) <= tol * (1 + std::abs(b)); }
