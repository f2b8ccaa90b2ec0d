// Blocks of any number kind built from small integers for the tests of the
// element and sum kernels, their elements read back as complex doubles (exact for the values the
// tests use), constants of any kind, and the table with every number kind's
// cells.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <cstring>
#include <memory>
#include <vector>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include "blocks/dalembert/dalembert.h"
#include "blocks/homog/homog.h"
#include "blocks/kinds/kinds.h"
#include "blocks/registers/hcoef_cplxregister.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/machine/machine.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "../coef/coef_testing.h"
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#include "hcoef_testing.h"

// Whether number kind k is complex.
inline bool hcoef_test_iscplx(int k) { return coefkind_iscomplexnumber(k); }

// The table with the zero kind and every number kind initialised, in start-up order.
inline void hcoef_test_tables() { coef_test_numberkinds(); }

// The block kind's own cells (equality among them), whatever ran before;
// registered once in the process.
inline void hcoef_test_blockkind() {
  static bool done = [] {
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;  // the mode it registers lives as long as the process
#endif
    coefhomog_vtable_init();
    return true;
  }();
  (void)done;
}

// The records of the given kinds as they are now, put back when it goes (a
// test registers cells of its own over them).
class t_hcoef_saved_records {
 public:
  explicit t_hcoef_saved_records(const std::vector<int>& kinds) {
    for (int k : kinds) {
      m_saved.emplace_back(k, std::make_unique<t_coef_vtable>());
      memcpy(m_saved.back().second.get(), &g_zlk_coef_vtable[k], sizeof(t_coef_vtable));
    }
  }
  ~t_hcoef_saved_records() {
    for (auto& [k, r] : m_saved) memcpy(&g_zlk_coef_vtable[k], r.get(), sizeof(t_coef_vtable));
  }

 private:
  std::vector<std::pair<int, std::unique_ptr<t_coef_vtable>>> m_saved;
};

// The records of the zero kind and every number kind with their storage cells
// and the cells cells(k) stores for each number kind, in start-up order; all
// put back when it goes.
class t_hcoef_kernel_cells {
 public:
  template <class F>
  explicit t_hcoef_kernel_cells(F cells) : m_kinds(), m_saved(all()), m_storage(std::make_unique<t_hcoef_test_cells>()) {
    for (int k : hcoef_test_kinds()) cells(k);
  }
  ~t_hcoef_kernel_cells() { m_storage.reset(); }

 private:
  static std::vector<int> all() {
    std::vector<int> k;
    for (int i = 0; i <= coefkind_lastnumber(); ++i) k.push_back(i);
    return k;
  }
  struct t_kinds {
    t_kinds() { hcoef_test_tables(); }  // the kinds' own initialisers come first
  } m_kinds;
  t_hcoef_saved_records m_saved;
  std::unique_ptr<t_hcoef_test_cells> m_storage;
};

// The exponent table of degree d (built when missing) and its width code.
inline const t_homogtabexp_base* hcoef_test_table(int d) {
  EXPECT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
  return g_homoginfo.Hgettabexpb(d);
}
inline int hcoef_test_width(int d) { return hcoef_test_table(d)->get_size_storage(); }

// ---- one element set to re + im i (im ignored by real kinds), and read back;
// an interval reads as NaN unless both bounds agree ----
namespace hcoef_testing {
inline double pt(double inf, double sup) { return inf == sup ? inf : NAN; }
inline void put(double& e, int re, int) { e = re; }
inline void put(complexe& e, int re, int im) { e = {(double)re, (double)im}; }
inline void put(ratovf& e, int re, int) { e = ratovf{re, 1}; }
inline void put(zratovf& e, int re, int im) { e = zratovf{{re, 1}, {im, 1}}; }
inline void put(zquad& e, int re, int im) { e = {(double)re, (double)im}; }
inline void put(t_dbiasinterval& e, int re, int) { e = {(double)re, (double)re}; }
inline void put(t_ldbiasinterval& e, int re, int) { e = {(double)re, (double)re}; }
inline void put(t_dcbiasinterval& e, int re, int im) { e = {{(double)re, (double)re}, {(double)im, (double)im}}; }
inline void put(t_ldcbiasinterval& e, int re, int im) { e = {{(double)re, (double)re}, {(double)im, (double)im}}; }
inline void put(__mpq_struct* e, int re, int) { mpq_set_si(e, re, 1); }
inline void put(__mpz_struct* e, int re, int) { mpz_set_si(e, re); }
inline void put(__mpfr_struct* e, int re, int) { mpfr_set_si(e, re, MPFR_RNDN); }
inline void put(__mpc_struct* e, int re, int im) { mpc_set_si_si(e, re, im, MPC_RNDNN); }
inline void put(t_zratmp& e, int re, int im) {
  mpq_set_si(e.re, re, 1);
  mpq_set_si(e.im, im, 1);
}
inline void put(t_zintmp& e, int re, int im) {
  mpz_set_si(e.re, re);
  mpz_set_si(e.im, im);
}
inline complexe get(const double& e) { return {e, 0}; }
inline complexe get(const complexe& e) { return e; }
inline complexe get(const ratovf& e) { return {ratovf2dbl(e), 0}; }
inline complexe get(const zratovf& e) { return zratovf2zdbl(e); }
inline complexe get(const zquad& e) { return {e.re, e.im}; }
inline complexe get(const t_dbiasinterval& e) { return {pt(e.inf, e.sup), 0}; }
inline complexe get(const t_ldbiasinterval& e) { return {pt(e.inf, e.sup), 0}; }
inline complexe get(const t_dcbiasinterval& e) { return {pt(e.re.inf, e.re.sup), pt(e.im.inf, e.im.sup)}; }
inline complexe get(const t_ldcbiasinterval& e) { return {pt(e.re.inf, e.re.sup), pt(e.im.inf, e.im.sup)}; }
inline complexe get(const __mpq_struct* e) { return {mpq_get_d(e), 0}; }
inline complexe get(const __mpz_struct* e) { return {mpz_get_d(e), 0}; }
inline complexe get(const __mpfr_struct* e) { return {mpfr_get_d(e, MPFR_RNDN), 0}; }
inline complexe get(const __mpc_struct* e) {
  return {mpfr_get_d(mpc_realref(e), MPFR_RNDN), mpfr_get_d(mpc_imagref(e), MPFR_RNDN)};
}
inline complexe get(const t_zratmp& e) { return {mpq_get_d(e.re), mpq_get_d(e.im)}; }
inline complexe get(const t_zintmp& e) { return {mpz_get_d(e.re), mpz_get_d(e.im)}; }
}  // namespace hcoef_testing

// Stored element i of b.
inline complexe hcoef_test_get(const Hcoef& b, int i) {
  complexe r{NAN, NAN};
  hcoef_forkind(b.kind, [&]<class P>() { r = hcoef_testing::get(hcoef_elem<P>(b.data, i)); });
  return r;
}
inline void hcoef_test_put(Hcoef& b, int i, int re, int im = 0) {
  hcoef_forkind(b.kind, [&]<class P>() { hcoef_testing::put(hcoef_elem<P>(b.data, i), re, im); });
}
inline bool hcoef_test_eq(complexe a, complexe b) { return a.re == b.re && a.im == b.im; }

// A block of kind k holding the given values (re, im) in storage order; with
// compaction 1 or 2, at the given positions, the sentinel n following them.
struct t_hcoef_testval {
  int re, im;
};
inline Hcoef hcoef_test_block(int k, const std::vector<t_hcoef_testval>& v, int compact = 0,
                              const std::vector<int>& pos = {}, int n = 0) {
  Hcoef b = Hcoef_cree((int)v.size(), k, compact);
  for (size_t i = 0; i < v.size(); ++i) hcoef_test_put(b, (int)i, v[i].re, v[i].im);
  if (compact == 1) {
    for (size_t i = 0; i < pos.size(); ++i) functor_eBHTypeCompact_SHORTINDICE::set(&b, (int)i, pos[i]);
    functor_eBHTypeCompact_SHORTINDICE::set(&b, (int)v.size(), n);
  } else if (compact == 2) {
    for (size_t i = 0; i < pos.size(); ++i) functor_eBHTypeCompact_INDICE::set(&b, (int)i, pos[i]);
    functor_eBHTypeCompact_INDICE::set(&b, (int)v.size(), n);
  }
  return b;
}
inline int hcoef_test_pos(const Hcoef& b, int i) {
  return b.compact == 1 ? functor_eBHTypeCompact_SHORTINDICE::get(&b, i) : functor_eBHTypeCompact_INDICE::get(&b, i);
}

namespace hcoef_testing {
// A kind whose constants hold their element inline (E is V) is written in
// place, a complex one with a zero imaginary part kept complex.
template <class E, class V>
bool inline_cst(coef& c, int k, int re, int im) {
  if constexpr (std::is_same_v<E, V>) {
    c = coef_zero();
    c.flag = (eBHTypeCoef)k;
    put(coef2type<V>(c), re, im);
    return true;
  }
  return false;
}
}  // namespace hcoef_testing

// A constant of kind k worth re + im i (im only for the complex kinds), owned by
// the caller: written in place for an inline kind, otherwise made by the kind's
// record. The exact kinds whose real record makes fractions of its own kind get
// halves, so that they are not integers.
inline coef hcoef_test_cst(int k, int re, int im = 0) {
  coef c = coef_zero();
  bool made = false;
  switch (k) {
#define ZLK_TEST_INLINE(K, R, Z, E, V) \
  case K: made = hcoef_testing::inline_cst<E, V>(c, K, re, im); break;
    ZLK_COEF_NUMBERS(ZLK_TEST_INLINE)
#undef ZLK_TEST_INLINE
  }
  const int real = coefkind_row(k)->real;
  const t_coef_vtable& r = coef_kindrec(real);
  if (!made && coefkind_isexact(k) && r.numden2coef != coefvtable_default_numden2coef) {
    coef half = r.numden2coef(1, 2);
    if (half.flag == real && hcoef_test_iscplx(k)) {
      c = zlk_mulcoef(coef_kindzint(k, re, im), 0, half, 0);
    } else {
      if (half.flag == real) c = r.numden2coef(re, 2);
      coef_rec(half).deletecoef(&half);
    }
    made = c.flag != BH_ZERO;
  }
  if (!made) c = hcoef_test_iscplx(k) ? coef_kindzint(k, re, im) : coef_kindint(k, re);
  EXPECT_EQ((int)c.flag, k) << "constant of kind " << k;
  return c;
}
inline void hcoef_test_drop(coef& c) {
  coef_rec(c).deletecoef(&c);
  c = coef_zero();
}

// A product table of one entry: every pair adds into result element 0.
struct t_hcoef_onetable {
  uint16_t entry = 0;
  void* row = &entry;
  HMulTable t{};
  t_hcoef_onetable() {
    t.rows = &row;
    t.nrows = t.ncols = 1;
  }
};

// A product-address table made by hand: entry [r][c] = f(r, c), 16-bit
// (width 0) or 32-bit (1).
struct t_hcoef_table {
  std::vector<uint16_t> e16;
  std::vector<uint32_t> e32;
  std::vector<void*> rows;
  HMulTable t{};
  template <class F>
  t_hcoef_table(int nrows, int ncols, uint32_t width, F f) {
    (width ? e32.resize((size_t)nrows * ncols) : e16.resize((size_t)nrows * ncols));
    for (int r = 0; r < nrows; ++r) {
      for (int c = 0; c < ncols; ++c)
        if (width) e32[(size_t)r * ncols + c] = f(r, c);
        else e16[(size_t)r * ncols + c] = (uint16_t)f(r, c);
      rows.push_back(width ? (void*)&e32[(size_t)r * ncols] : (void*)&e16[(size_t)r * ncols]);
    }
    t.rows = rows.data();
    t.nrows = nrows;
    t.ncols = ncols;
    t.width = width;
  }
};

// The records of the number kinds with this registration's cells, in start-up
// order (the rows of the table of kinds); everything put back after.
struct t_hcoef_cplx_cells {
#define ZLK_TEST_KIND(K) K,
  static constexpr int kinds[] = {ZLK_COEF_ROWNUMBERS(ZLK_TEST_KIND)};
#undef ZLK_TEST_KIND
  // before the storage cells: the kinds' own initialisers come first; and
  // before the block products are kept, some of which they register once in
  // the process, for the tests that run after these
  struct t_tables {
    t_tables() { hcoef_test_tables(); }
  } tables;
  t_mul2bloc_keep products;
  t_hcoef_test_cells storage;
  t_hcoef_saved_records saved{every_kind()};
  static std::vector<int> every_kind() {
    std::vector<int> k;
    for (int i = 0; i <= coefkind_lastnumber(); ++i) k.push_back(i);
    return k;
  }
  t_hcoef_cplx_cells() {
    zlk_seterrorflag(0);  // whatever an earlier test left
    HDALmul2bloc_init();
    for (int k : kinds) {
      hcoef_elemkernels_numbercells(k);
      hcoef_cplxkernels_numbercells(k);
    }
  }
  ~t_hcoef_cplx_cells() { HDALmul2bloc_init(); }
};

// A block of kind k of degree d, dense or compacted at a random subset of its
// ranks in random order; about a third of the values zero.
inline Hcoef hcoef_test_random_block(std::mt19937& g, int k, int d, int compact) {
  const int n = g_homoginfo.size(d);
  std::vector<int> ranks(n);
  for (int i = 0; i < n; ++i) ranks[i] = i;
  if (compact) {
    std::shuffle(ranks.begin(), ranks.end(), g);
    ranks.resize(1 + g() % n);
  }
  std::vector<t_hcoef_testval> v;
  for (size_t i = 0; i < ranks.size(); ++i) {
    const bool zero = g() % 3 == 0;
    v.push_back({zero ? 0 : (int)(g() % 9) - 4, zero || !hcoef_test_iscplx(k) ? 0 : (int)(g() % 7) - 3});
  }
  return hcoef_test_block(k, v, compact, ranks, n);
}
