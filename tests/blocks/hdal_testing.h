// Set-up of the d'Alembert tests: two conjugate pairs (z1, z1b, z2, z2b) over
// a declared homogeneous state, kind-5 series of doubles made from exponent
// vectors, and the monomials of a sparse expansion read back.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/hdal_state.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "series/recpoly/recpoly.h"
#include "runtime/objects/objects.h"
#include "homog_testing.h"
#include "../series/poly_testing.h"

class HdalState : public ::testing::Test {
 protected:
  std::unique_ptr<t_homog_state> st;
  std::vector<std::unique_ptr<t_variable>> owned;
  std::vector<t_variable*> v;  // z1, z1b, z2, z2b

  void SetUp() override {
    st = std::make_unique<t_homog_state>(2, 2);
    poly_test_tables();
    polp_test_tables();
    g_homoginfo.clear(&st->tc.ctx);
    for (const char* n : {"z1", "z1b", "z2", "z2b"}) {
      owned.emplace_back(new t_variable(n));
      v.push_back(owned.back().get());
    }
    for (int i = 0; i < 4; i += 2) v[i]->setconj(v[i + 1]), v[i + 1]->setconj(v[i]);
  }
  void TearDown() override {
    HDALexit(&st->tc.ctx);
    v.clear();
    owned.clear();
    st.reset();
  }
  // The list of the given variables (the caller frees it).
  couple* list(std::vector<t_variable*> vars) {
    couple* l = nullptr;
    for (auto it = vars.rbegin(); it != vars.rend(); ++it) l = cree_couple_adr(*it, nullptr, nullptr, nullptr, l);
    return l;
  }
  void declare(std::vector<t_variable*> vars) {
    couple* l = list(vars);
    HDALinitvar(&st->tc.ctx, l);
    efface_liste_t_couple(l);
  }
  // A kind-5 series of doubles over the declared variables from exponent
  // vectors.
  coef blocks(const std::map<std::vector<unsigned>, double>& m) {
    const int n = g_homoginfo.nvar();
    int lo = 1000, hi = -1;
    for (auto& [e, x] : m) {
      int d = 0;
      for (unsigned k : e) d += (int)k;
      lo = std::min(lo, d), hi = std::max(hi, d);
    }
    Hterme* s = Hterme_create(lo, hi);
    for (auto& [e, x] : m) {
      int d = 0;
      for (unsigned k : e) d += (int)k;
      EXPECT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
      Hcoef& b = Hterme_at(s, d);
      if (!b.data) b = Hcoef_cree(g_homoginfo.size(d), BH_DBL, eBHTypeCompact_NO);
      std::vector<uint32_t> v(e.begin(), e.end());
      int pos = 0;
      hcoef_elem<double*>(b.data, g_homoginfo.Hgettabexpb(d)->Vlocate(v.data(), pos, n)) = x;
    }
    return Hpoly_coef(Hpoly{Hvar_copy(varhomog_act, n), s, n});
  }
  // The monomials of a sparse polynomial over the declared variables.
  std::map<std::vector<unsigned>, double> terms(const coef& c) {
    std::map<std::vector<unsigned>, double> out;
    std::vector<unsigned> e(g_homoginfo.nvar(), 0);
    auto walk = [&](auto& self, const coef& x) -> void {
      if (x.flag == BH_DBL) {
        out[e] += coef_test_getdbl(x);
        return;
      }
      ASSERT_EQ(x.flag, BH_POLY);
      int k = 0;
      while (varhomog_act[k] != coef2poly(x).getvar()) ++k;
      for (const terme* t = coef2poly(x).getrootterm(); t; t = t->next) {
        e[k] += (unsigned)t->deg;
        self(self, t->c);
        e[k] -= (unsigned)t->deg;
      }
    };
    walk(walk, c);
    return out;
  }

  // Class of an exponent vector under the given parity flags.
  static void classof(const std::vector<unsigned>& e, const std::vector<int>& par, int& a, int& p) {
    a = 0, p = 0;
    for (size_t k = 0; k < e.size(); ++k) {
      a += k % 2 ? (int)e[k] : -(int)e[k];
      if (par[k]) p += (int)e[k];
    }
    p &= 1;
  }
};
