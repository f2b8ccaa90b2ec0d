// Set-up of the block kernel tests: the storage and compaction cells of every
// number kind stored as their registrations store them (put back when the test
// ends), and per element type a maker of values from integers and an exact
// comparison.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "blocks/cells/hcoef_compact.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/homog/homog.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/hmul2bloc.h"
#include "coef/coefvtable.h"
#include "../coef/coef_testing.h"

// The number kinds whose blocks have an element type of their own: every
// number kind of the table of kinds, in number order.
inline const std::vector<int>& hcoef_test_kinds() {
#define ZLK_TEST_KIND(K, R, Z, ELEMENT, VALUE) K,
  static const std::vector<int> k = {ZLK_COEF_NUMBERS(ZLK_TEST_KIND)};
#undef ZLK_TEST_KIND
  return k;
}

// Every complex number kind with its real partner, (complex, real).
inline const std::vector<std::pair<int, int>>& hcoef_test_complexpairs() {
#define ZLK_TEST_PAIR(Z, R, ELEMENT, VALUE) {Z, R},
  static const std::vector<std::pair<int, int>> p = {ZLK_COEF_COMPLEXNUMBERS(ZLK_TEST_PAIR)};
#undef ZLK_TEST_PAIR
  return p;
}

// Stores the cells of every number kind and the element sizes the plain byte
// copy reads; the destructor puts everything back.
class t_hcoef_test_cells {
 public:
  t_hcoef_test_cells() {
    coef_test_tables();
    for (int k : hcoef_test_kinds()) {
      const t_coef_vtable& r = g_zlk_coef_vtable[k];
      m_saved.push_back({k, r.memcalloc, r.memfree, r.Hcoef_copydata, r.Hcoef_compress, r.Hcoef_uncompress,
                         r.Hcoef_sort_indice, r.Hcoef_sort_shortindice, g_BHSize[k]});
      hcoef_forkind(k, [&]<class P>() { g_BHSize[k] = sizeof(std::remove_pointer_t<P>); });
      hcoef_storage_numbercells(k);
      hcoef_compact_numbercells(k);
    }
  }
  ~t_hcoef_test_cells() {
    for (auto& s : m_saved) {
      t_coef_vtable& r = g_zlk_coef_vtable[s.kind];
      r.memcalloc = s.memcalloc;
      r.memfree = s.memfree;
      r.Hcoef_copydata = s.copydata;
      r.Hcoef_compress = s.compress;
      r.Hcoef_uncompress = s.uncompress;
      r.Hcoef_sort_indice = s.sort;
      r.Hcoef_sort_shortindice = s.shortsort;
      g_BHSize[s.kind] = s.size;
    }
  }

 private:
  struct t_saved {
    int kind;
    decltype(t_coef_vtable::memcalloc) memcalloc;
    decltype(t_coef_vtable::memfree) memfree;
    decltype(t_coef_vtable::Hcoef_copydata) copydata;
    decltype(t_coef_vtable::Hcoef_compress) compress;
    decltype(t_coef_vtable::Hcoef_uncompress) uncompress;
    decltype(t_coef_vtable::Hcoef_sort_indice) sort;
    decltype(t_coef_vtable::Hcoef_sort_shortindice) shortsort;
    uint64_t size;
  };
  std::vector<t_saved> m_saved;
};

// A record of defaults alone, as coef_vtable_init leaves every record.
inline std::unique_ptr<t_coef_vtable> hcoef_test_defaults() {
  auto r = std::make_unique<t_coef_vtable>();
  memset(r.get(), 0, sizeof(t_coef_vtable));
  coef_vtable_init_default(*r);
  return r;
}

// x = v in the element's kind (complex kinds: v - 2v i; residues: v itself).
template <class E>
void hcoef_test_set(E& x, int v) {
  if constexpr (std::is_same_v<E, double>) {
    x = v;
  } else if constexpr (std::is_same_v<E, complexe> || std::is_same_v<E, zquad>) {
    x = E{(double)v, -2.0 * v};
  } else if constexpr (std::is_same_v<E, ratovf>) {
    x = ratovf{v, 3};
  } else if constexpr (std::is_same_v<E, zratovf>) {
    x = zratovf{{v, 3}, {-2 * v, 1}};
  } else if constexpr (std::is_same_v<E, t_dbiasinterval> || std::is_same_v<E, t_ldbiasinterval>) {
    x = E{(double)v, (double)v + 0.5};
  } else if constexpr (std::is_same_v<E, t_dcbiasinterval> || std::is_same_v<E, t_ldcbiasinterval>) {
    x.re = {(double)v, (double)v};
    x.im = {-2.0 * v, -2.0 * v};
  } else if constexpr (std::is_same_v<E, __mpz_struct[1]>) {
    mpz_set_si(x, v);
    mpz_mul_2exp(x, x, 200);  // limbs of their own
  } else if constexpr (std::is_same_v<E, __mpq_struct[1]>) {
    mpq_set_si(x, v, 7);
  } else if constexpr (std::is_same_v<E, __mpfr_struct[1]>) {
    mpfr_set_si(x, v, MPFR_RNDN);
    mpfr_div_ui(x, x, 3, MPFR_RNDN);
  } else if constexpr (std::is_same_v<E, __mpc_struct[1]>) {
    mpc_set_si_si(x, v, -2 * v, MPC_RNDNN);
  } else if constexpr (std::is_same_v<E, t_zintmp>) {
    mpz_set_si(x.re, v);
    mpz_set_si(x.im, -2 * v);
    mpz_mul_2exp(x.im, x.im, 200);
  } else if constexpr (std::is_same_v<E, t_zratmp>) {
    mpq_set_si(x.re, v, 5);
    mpq_set_si(x.im, -2 * v, 1);
  } else {
    x = (E)v;
  }
}

// Exact equality of two elements of one kind (MPFR and MPC with their
// precisions).
template <class E>
bool hcoef_test_same(const E& a, const E& b) {
  if constexpr (std::is_same_v<E, __mpz_struct[1]>) {
    return mpz_cmp(a, b) == 0;
  } else if constexpr (std::is_same_v<E, __mpq_struct[1]>) {
    return mpq_equal(a, b);
  } else if constexpr (std::is_same_v<E, __mpfr_struct[1]>) {
    return mpfr_get_prec(a) == mpfr_get_prec(b) && mpfr_equal_p(a, b);
  } else if constexpr (std::is_same_v<E, __mpc_struct[1]>) {
    return mpfr_get_prec(mpc_realref(a)) == mpfr_get_prec(mpc_realref(b)) && mpc_cmp(a, b) == 0;
  } else if constexpr (std::is_same_v<E, t_zintmp>) {
    return mpz_cmp(a.re, b.re) == 0 && mpz_cmp(a.im, b.im) == 0;
  } else if constexpr (std::is_same_v<E, t_zratmp>) {
    return mpq_equal(a.re, b.re) && mpq_equal(a.im, b.im);
  } else {
    return memcmp(&a, &b, sizeof(E)) == 0;
  }
}

// The block-product table as it was, put back when the test's own cells go:
// a test that empties it must not leave the tests after it without products.
struct t_mul2bloc_keep {
  struct t_cell {
    int a, b, r;
    t_HDALmul2bloc_fn f;
  };
  std::vector<t_cell> cells;
  t_mul2bloc_keep() {
    for (int a = 0; a < ZLK_COEF_NKIND; ++a)
      for (int b = 0; b < ZLK_COEF_NKIND; ++b)
        for (int r = 0; r < ZLK_COEF_NKIND; ++r)
          if (t_HDALmul2bloc_fn f = HDALmul2bloc_get(a, b, r)) cells.push_back({a, b, r, f});
  }
  ~t_mul2bloc_keep() {
    HDALmul2bloc_init();
    for (const t_cell& c : cells) HDALmul2bloc_register(c.a, c.b, c.r, c.f);
  }
};
