// The d'Alembert declarations and class tables: counts and rows against an
// independent enumeration of the monomials, refused declarations that change
// nothing, and one table for threads that ask for it together.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include <map>
#include "blocks/core/blocks.h"
#include "blocks/core/hdal_state.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "series/recpoly/recpoly.h"
#include "runtime/objects/objects.h"
#include "blocks/hdal_testing.h"

namespace {

// With z and zb, degree 2: one monomial of each altsum -2, 0, 2, none of 1.
TEST_F(HdalState, TwoVariablesOfDegreeTwo) {
  HDALinit(2, 2);
  declare({v[0], v[1]});
  ASSERT_FALSE(zlk_errorflag());
  struct {
    int a;
    unsigned n;
    std::vector<unsigned> row;
  } const cases[] = {{-2, 1, {2, 0}}, {0, 1, {1, 1}}, {2, 1, {0, 2}}, {1, 0, {}}};
  for (const auto& k : cases) {
    EXPECT_EQ(HDALsize(2, k.a, 0), k.n) << k.a;
    EXPECT_EQ(HDALsize(2, k.a, 1), 0u) << k.a;
    const t_homogtabexp8* t = HDALrequest_tab_exp(2, k.a, 0);
    if (!k.n) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get(0, 0), k.row[0]);
    EXPECT_EQ(t->get(0, 1), k.row[1]);
  }
}

// Two pairs with z1 alone a parity variable, and without parity variables
// (the counts then by their closed form): every class of every degree holds
// exactly the monomials of that class, in lexicographic order; a and -a count
// apart where the flags differ inside a pair.
TEST_F(HdalState, ClassesAreTheFilteredMonomials) {
  for (bool parity : {true, false}) {
    HDALinit(4, 6);
    declare({v[0], v[1], v[2], v[3]});
    if (parity) {
      couple* par = list({v[0]});
      HDALparitevar(par);
      efface_liste_t_couple(par);
    }
    const std::vector<int> flags = {parity ? 1 : 0, 0, 0, 0};
    bool apart = false;
    for (int d = 0; d <= 6; ++d)
      for (int a = -d; a <= d; ++a)
        for (int p = 0; p <= 1; ++p) {
          std::vector<std::vector<unsigned>> want;
          for (const auto& e : homog_test_monomials(4, d)) {
            int ea, ep;
            classof(e, flags, ea, ep);
            if (ea == a && ep == p) want.push_back(e);
          }
          ASSERT_EQ(HDALsize(d, a, p), want.size()) << d << " " << a << " " << p;
          if (HDALsize(d, a, p) != HDALsize(d, -a, p)) apart = true;
          const t_homogtabexp8* t = HDALrequest_tab_exp(d, a, p);
          if (want.empty()) continue;
          ASSERT_NE(t, nullptr);
          ASSERT_EQ(t->count(), (int)want.size());
          for (size_t r = 0; r < want.size(); ++r)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(t->get((int)r, k), want[r][k]) << d << " " << a << " " << p;
        }
    EXPECT_EQ(apart, parity);
  }
}

// A refused declaration changes nothing: degree 127, and the older form with
// parity index 1; the next declaration keeps the tables already built.
TEST_F(HdalState, RefusedDeclarationsChangeNothing) {
  HDALinit(2, 4);
  declare({v[0], v[1]});
  const t_homogtabexp8* t = HDALrequest_tab_exp(2, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(raises(357, [] { HDALinit(2, 127); }));
  EXPECT_TRUE(raises(713, [] { HDALinitOld(1, 8, 3, 1); }));
  EXPECT_EQ(g_homoginfo.degmax(), 4u);
  EXPECT_EQ(HDALgettabexpb(2, 0, 0), t);
  EXPECT_EQ(HDALsize(4, 0, 0), 1u);
  HDALinit(2, 126);
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(g_homoginfo.degmax(), 126u);
  EXPECT_EQ(HDALgettabexpb(2, 0, 0), t);
  EXPECT_EQ(HDALsize(126, -126, 0), 1u);
  EXPECT_NE(HDALrequest_tab_exp(126, 0, 0), nullptr);
}

// The variables: before the declaration (441), without a conjugate (438),
// not in conjugate pairs (437 naming the first of the broken pair), and the
// older form's count (442). A refused list declares nothing.
TEST_F(HdalState, VariableListsAreChecked) {
  t_variable w("w");
  EXPECT_TRUE(raises(441, [&] { declare({v[0], v[1]}); }));
  HDALinit(4, 3);
  struct {
    std::vector<t_variable*> vars;
    int error;
    const char* name;
  } const cases[] = {{{v[0], v[1], &w, v[2]}, 438, "w"},
                     {{v[0], v[2], v[1], v[3]}, 437, "z1"},
                     {{v[0], v[1], v[2]}, 437, "z2"}};
  for (const auto& k : cases) {
    EXPECT_TRUE(raises(k.error, [&] { declare(k.vars); })) << k.name;
    EXPECT_NE(last_error_text().find(k.name), std::string::npos) << last_error_text();
    EXPECT_EQ(HDALvariables(), nullptr);
  }
  HDALinitOld(2, 3, 1, 2);
  EXPECT_TRUE(raises(442, [&] { declare({v[0]}); }));
  declare({v[0], v[2]});
  ASSERT_FALSE(zlk_errorflag());
  // the older form: each listed variable and its conjugate, every second pair
  // a parity pair
  const std::vector<t_variable*> order = {v[0], v[1], v[2], v[3]};
  const int parity[] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(HDALvariables()[k], order[k]);
    EXPECT_EQ(HDALparity(k), parity[k]) << k;
  }
}

// Threads asking together for one new class table get the same table, built
// once (its message shown once with information display on).
TEST_F(HdalState, OneTableForConcurrentRequests) {
  HDALinit(4, 10);
  declare({v[0], v[1], v[2], v[3]});
  st->tc.ctx.setInfoDisplay(true);
  FILE* warn = tmpfile();
  FILE* old = zlk_getstdwarn();
  zlk_setstdwarn(warn);
  std::vector<const t_homogtabexp8*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k)
    threads.emplace_back([&, k] {
      t_cctx::setLocalCctx(&st->tc.ctx);
      got[k] = HDALrequest_tab_exp(10, 2, 0);
    });
  for (auto& th : threads) th.join();
  zlk_setstdwarn(old);
  st->tc.ctx.setInfoDisplay(false);
  rewind(warn);
  std::string text;
  for (int ch; (ch = fgetc(warn)) != EOF;) text += (char)ch;
  fclose(warn);
  ASSERT_NE(got[0], nullptr);
  for (auto* t : got) EXPECT_EQ(t, got[0]);
  size_t count = 0;
  for (const char* m : {"10, alternating sum 2", "10, de somme alternée 2"})
    for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) ++count;
  EXPECT_EQ(count, 1u) << text;
}

// Blocks whose monomials share one class become d'Alembert blocks of that
// class with the same values, which copy, expand back and free; a series that
// mixes classes is refused (449) and left as it was.
TEST_F(HdalState, BlocksIntoTheirClass) {
  HDALinit(2, 4);
  declare({v[0], v[1]});
  st->tc.ctx.setMode(ZLK_MODE_POLP);
  const std::map<std::vector<unsigned>, double> m = {{{1, 1}, 1.0}, {{2, 2}, 3.0}};
  coef c = blocks(m);
  homog2HDAL(&st->tc.ctx, &c);
  ASSERT_FALSE(zlk_errorflag());
  ASSERT_EQ(c.flag, BH_HDAL);
  const HDALcoef& h = coef2type<HDALcoef>(c);
  EXPECT_EQ(h.altsum, 0);
  EXPECT_EQ(h.parity, 0);
  coef copy = copycoef(c);
  coef back = HDAL2cr(coef2type<HDALcoef>(copy));
  EXPECT_EQ(terms(back), m);
  annulcoef(&back);
  annulcoef(&copy);
  annulcoef(&c);

  coef mixed = blocks({{{1, 0}, 1.0}, {{1, 1}, 1.0}});
  const Hterme* before = coef_hpoly(mixed).serie;
  EXPECT_TRUE(raises(449, [&] { homog2HDAL(&st->tc.ctx, &mixed); }));
  ASSERT_EQ(mixed.flag, BH_HOMOG);
  EXPECT_EQ(coef_hpoly(mixed).serie, before);
  annulcoef(&mixed);
}

// Out of d'Alembert blocks in the form of each mode: sparse in POLY, dense in
// POLP, homogeneous blocks in POLH; in any other mode a numbered error and the
// value as it was.
TEST_F(HdalState, BackInTheFormOfTheMode) {
  HDALinit(2, 6);
  declare({v[0], v[1]});
  const std::map<std::vector<unsigned>, double> m = {{{2, 1}, 2.0}, {{3, 2}, -1.0}};
  struct {
    int mode;
    eBHTypeCoef kind;
  } const cases[] = {{ZLK_MODE_POLY, BH_POLY}, {ZLK_MODE_POLP, BH_POLP}, {ZLK_MODE_POLH, BH_HOMOG}, {5, BH_HDAL}};
  for (const auto& k : cases) {
    st->tc.ctx.setMode(ZLK_MODE_POLP);
    coef c = blocks(m);
    homog2HDAL(&st->tc.ctx, &c);
    ASSERT_EQ(c.flag, BH_HDAL);
    st->tc.ctx.setMode(k.mode);
    if (k.kind == BH_HDAL) {
      const Hterme* before = coef2type<HDALcoef>(c).serie;
      EXPECT_TRUE(raises(473, [&] { HDALinv(&c); }));
      ASSERT_EQ(c.flag, BH_HDAL);
      EXPECT_EQ(coef2type<HDALcoef>(c).serie, before);
      annulcoef(&c);
      continue;
    }
    HDALinv(&c);
    EXPECT_EQ((int)c.flag, (int)k.kind) << k.mode;
    st->tc.ctx.setMode(ZLK_MODE_POLY);
    coef sparse = copycoef(c);
    pleintocreu(&sparse, 0);
    EXPECT_EQ(terms(sparse), m) << k.mode;
    annulcoef(&sparse);
    annulcoef(&c);
  }
}

}  // namespace
