// Set-up of the homogeneous-representation tests: a declared state over a fresh
// cache, cleared again when the test ends, and an independent enumeration of
// the monomials of a degree to check the tables against.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "blocks/core/block_declare.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/homog/homog.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/htabmulcache.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "../coef/coef_testing.h"
#include "../coef/coefnum_testing.h"
#include "../runtime/standin.h"

// Declares nvar variables up to degmax (after clearing whatever an earlier test
// left), with the product-table builders in place; clears everything at the end.
struct t_homog_state {
  t_test_cctx tc;
  unsigned long long budget;
  t_homog_state(int nvar, int degmax) {
    coef_test_tables();
    tc.ctx.setInfoDisplay(false);
    homog_cretab_adr_register_for_tests();
    HDALinitmem(0);
    g_homoginfo.clear(&tc.ctx);
    zlk_seterrorflag(0);
    init_homogene(nvar, degmax);
    budget = g_homoginfo.memlimit;
  }
  ~t_homog_state() {
    HDALreset_tabmul();
    g_homoginfo.clear(&tc.ctx);
    HDALinitmem(0);
    zlk_seterrorflag(0);
  }
  // The kind-0 grids as the start-up fills them.
  static void homog_cretab_adr_register_for_tests() {
    if (!g_zlk_coef_vtable[BH_ZERO].Hcoef_cretab_adr16[1][1][1]) homog_cretab_adr_register();
  }
};

// Every vector of n non-negative integers with sum d, lexicographically
// ascending with coordinate 0 most significant.
inline std::vector<std::vector<unsigned>> homog_test_monomials(int n, int d) {
  std::vector<std::vector<unsigned>> out;
  std::vector<unsigned> v(n, 0);
  auto rec = [&](auto& self, int k, int left) -> void {
    if (k == n - 1) {
      v[k] = (unsigned)left;
      out.push_back(v);
      return;
    }
    for (int e = 0; e <= left; ++e) {
      v[k] = (unsigned)e;
      self(self, k + 1, left - e);
    }
  };
  rec(rec, 0, d);
  return out;
}

// Row r of the degree-d table, whatever its width.
inline std::vector<unsigned> homog_test_row(int d, int r) {
  const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
  std::vector<unsigned> v(g_homoginfo.nvar());
  for (int k = 0; k < g_homoginfo.nvar(); ++k)
    v[k] = t->get_size_storage() == 1 ? static_cast<const t_homogtabexp8*>(t)->get(r, k)
                                      : static_cast<const t_homogtabexp16*>(t)->get(r, k);
  return v;
}

// Entry [r][c] of a product table.
inline unsigned homog_test_entry(const HMulTable* t, uint64_t r, uint64_t c) {
  return t->width == 0 ? static_cast<const uint16_t*>(t->rows[r])[c] : static_cast<const uint32_t*>(t->rows[r])[c];
}
