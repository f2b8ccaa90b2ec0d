// Element-wise comparisons of vectors, the strings' comparisons into vectors,
// logical and/or, the list extremes, and the MPFR vectors' operators.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "numeric/numeric_startup.h"
#include "numeric/arrays/tabnum_coef_minmax.h"
#include "numeric/vectors/vecnum_cmp.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

class VecnumCmp : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    // The initialiser of a static local runs once per process, so later tests skip the
    // registration.
    static bool done = [] {
      vecnum_all_test_tables();
      // another test's own registry may have given strings a flag this one
      // has handed on since: they are registered again then
      const short s = t_chaine::getregisteredflag();
      // The order of the conditions matters: s is compared with the table's size before it indexes
      // the table, and a null name is caught before strcmp reads it.
      if (s == 127 || s >= zlk_id_vtable_count() || g_zlk_id_vtable[s].type_name == nullptr ||
          strcmp(g_zlk_id_vtable[s].type_name, "STRING") != 0)
        chaine_vtable_init();
      vecnum_cmp_register_machine();  // again, now that strings have their flag
      return true;
    }();
    (void)done;
  }
};

// Consumes its argument: the vector is released once its values are copied out. A null result is
// recorded as a failure and gives an empty list, so the caller's comparison goes on without a null
// dereference.
std::vector<double> take(t_idcommon* r) {
  EXPECT_NE(r, nullptr);
  if (!r) return {};
  std::vector<double> v = values(static_cast<t_vecnum*>(r));
  r->Vdelete();
  return v;
}

TEST_F(VecnumCmp, DoublesWithThemselvesAndWithConstants) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  t_vecnumdbl* v = vec({1, nan, 3});
  EXPECT_EQ(take(zlk_id_cmpeq<t_idcommon*>(v, v)), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(take(zlk_id_cmpne<t_idcommon*>(v, v)), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(take(zlk_id_cmpge<t_idcommon*>(v, v)), (std::vector<double>{1, 0, 1}));
  // The bool forms judge the vector as a whole: the one NaN element makes v unequal to itself.
  EXPECT_FALSE(zlk_id_cmpeq<bool>(v, v));
  EXPECT_TRUE(zlk_id_cmpne<bool>(v, v));
  // a constant on the left is the mirror
  t_constante two(nullptr, 2);
  EXPECT_EQ(take(zlk_id_cmplt<t_idcommon*>(&two, v)), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(take(zlk_id_cmpgt<t_idcommon*>(v, &two)), (std::vector<double>{0, 0, 1}));
  // a complex constant compares with no real vector; counts must agree
  t_constante i(nullptr, complcoef(complexe{0, 1}));
  EXPECT_TRUE(raises(5, [&] { EXPECT_EQ(zlk_id_cmpgt<t_idcommon*>(v, &i), nullptr); }));
  EXPECT_TRUE(raises(5, [&] { EXPECT_EQ(zlk_id_cmpeq<t_idcommon*>(&i, v), nullptr); }));
  t_vecnumdbl* w = vec({1, 2, 3, 4});
  EXPECT_TRUE(raises(143, [&] { EXPECT_EQ(zlk_id_cmpeq<t_idcommon*>(v, w), nullptr); }));
  EXPECT_FALSE(zlk_id_cmpeq<bool>(v, w));
  // and, or
  t_vecnumdbl* a = vec({0, 2, 0});
  t_vecnumdbl* b = vec({1, 0, 0});
  // A nonzero element counts as true and the result holds 0 or 1: the 2 in a becomes 1 under or.
  EXPECT_EQ(take(zlk_id_cmpand<t_idcommon*>(a, b)), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(take(zlk_id_cmpor<t_idcommon*>(a, b)), (std::vector<double>{1, 1, 0}));
  for (t_vecnum* p : {(t_vecnum*)v, (t_vecnum*)w, (t_vecnum*)a, (t_vecnum*)b}) p->Vdelete();
}

TEST_F(VecnumCmp, IntervalsCompareOnlyApart) {
  auto* a = new t_vecnumintdbl(nullptr, 2);
  auto* b = new t_vecnumintdbl(nullptr, 2);
  // The first pair, [1, 3] and [2, 4], overlaps, so no ordering holds. The second, [1, 2] and [2,
  // 3], meets only at 2: <= holds there, < does not.
  a->set(0, t_dbiasinterval{1, 3});
  b->set(0, t_dbiasinterval{2, 4});
  a->set(1, t_dbiasinterval{1, 2});
  b->set(1, t_dbiasinterval{2, 3});
  // Reads the lower bounds alone and releases the result, so each result can be used once.
  const auto mids = [](t_idcommon* r) {
    std::vector<double> m;
    for (uint32_t k = 0; k < 2; ++k) m.push_back(static_cast<t_vecnumintdbl*>(r)->get(k).inf);
    r->Vdelete();
    return m;
  };
  EXPECT_EQ(mids(zlk_id_cmpgt<t_idcommon*>(a, b)), (std::vector<double>{0, 0}));
  EXPECT_EQ(mids(zlk_id_cmpge<t_idcommon*>(a, b)), (std::vector<double>{0, 0}));
  EXPECT_EQ(mids(zlk_id_cmplt<t_idcommon*>(a, b)), (std::vector<double>{0, 0}));
  EXPECT_EQ(mids(zlk_id_cmple<t_idcommon*>(a, b)), (std::vector<double>{0, 1}));
  EXPECT_EQ(mids(zlk_id_cmpne<t_idcommon*>(a, b)), (std::vector<double>{1, 1}));
  // a double constant is the point interval
  t_constante two(nullptr, 2);
  // [1, 3] reaches beyond 2 and fails; [1, 2] ends exactly at 2 and passes.
  EXPECT_EQ(mids(zlk_id_cmple<t_idcommon*>(a, &two)), (std::vector<double>{0, 1}));
  a->Vdelete();
  b->Vdelete();
}

TEST_F(VecnumCmp, StringsGiveAOneElementVector) {
  t_chaine a(nullptr, 0, zlk_strdup("a")), b(nullptr, 0, zlk_strdup("b"));
  EXPECT_EQ(take(chaine_cmplt_chaine_vecnum(&a, &b)), (std::vector<double>{1}));
  EXPECT_EQ(take(chaine_cmplt_chaine_vecnum(&b, &a)), (std::vector<double>{0}));
  EXPECT_EQ(take(zlk_id_cmpge<t_idcommon*>(&b, &a)), (std::vector<double>{1}));
  // in the MPFR mode the vector is an MPFR vector
  ctx.setModenum(NUMFPMP);
  // The mode in force at the time of the call decides the kind of the result, so it is switched
  // before and put back after.
  t_idcommon* r = chaine_cmpeq_chaine_vecnum(&a, &a);
  ASSERT_EQ(r->getFlag(), IDF_VECFPMP);
  EXPECT_EQ(mpfr_get_si(&static_cast<t_vecnumfpmp*>(r)->get(0), MPFR_RNDN), 1);
  r->Vdelete();
  ctx.setModenum(NUMDBL);
}

TEST_F(VecnumCmp, ListExtremesKeepTheFirstOfEqualValues) {
  t_simplelist<t_detidcommon*> l;
  t_constante* one = new t_constante(nullptr, 1);
  l.addtail(new t_detidcommon(new t_constante(nullptr, 2), true));
  l.addtail(new t_detidcommon(one, true));
  l.addtail(new t_detidcommon(new t_constante(nullptr, 1), true));
  t_idcommon* m = tabnum_coef_min(l);
  // The pointers are compared, not the values: the list is 2, 1, 1 and the second entry must win
  // over the equal third.
  EXPECT_EQ(m, one);
  // end() is true as long as an entry remains, as its place in the loop condition shows. m is
  // still used after the entries are gone, so the result must not depend on them.
  for (auto it = l.begin(); it.end(); it.next()) delete *it.get();
  m->Vdelete();
  // a vector gives its own extreme
  t_simplelist<t_detidcommon*> k;
  t_vecnumdbl* v = vec({3, 7, 1});
  // With false the entry does not take v over: the test still releases v itself at the end.
  k.addtail(new t_detidcommon(v, false));
  t_idcommon* x = tabnum_coef_max(k);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->getFlag(), IDF_CONSTANTE);
  EXPECT_EQ(coef2dbl(static_cast<t_constante*>(x)->getcoef()), 7);
  for (auto it = k.begin(); it.end(); it.next()) delete *it.get();
  x->Vdelete();
  v->Vdelete();
}

TEST_F(VecnumCmp, MpfrOperatorsMatchTheNumbersOneByOne) {
  ctx.setModenum(NUMFPMP);
  std::mt19937 rng(82);
  std::uniform_real_distribution<double> d(-4, 4);
  for (int round = 0; round < 20; ++round) {
    // Lengths run from 0 to 5 independently, so empty operands and unequal lengths can both turn
    // up.
    const uint32_t la = rng() % 6, lb = rng() % 6;
    auto* a = new t_vecnumfpmp(nullptr, la);
    auto* b = new t_vecnumfpmp(nullptr, lb);
    for (uint32_t i = 0; i < la; ++i) mpfr_set_d(&a->get(i), d(rng), MPFR_RNDN);
    for (uint32_t i = 0; i < lb; ++i) mpfr_set_d(&b->get(i), d(rng), MPFR_RNDN);
    t_idcommon* s = zlk_id_sub(&ctx, a, 0, b, 0);
    t_idcommon* q = zlk_id_atan2(&ctx, a, 0, b, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(static_cast<t_vecnum*>(s)->getSize(), la > lb ? la : lb);
    vnelt::scratch<__mpfr_struct> x, y, want;
    for (uint32_t i = 0; i < (la > lb ? la : lb); ++i) {
      // The shorter operand is continued with zeros: with lengths 1 and 3, element 2 of the
      // difference is 0 - b[2]. Clearing on each pass matters because x and y live through the
      // loop and would keep the previous element.
      vnelt::setzero(x.v);
      vnelt::setzero(y.v);
      if (i < la) mpfr_set(&x.v, &a->get(i), MPFR_RNDN);
      if (i < lb) mpfr_set(&y.v, &b->get(i), MPFR_RNDN);
      mpfr_sub(&want.v, &x.v, &y.v, MPFR_RNDN);
      EXPECT_TRUE(mpfr_equal_p(&want.v, &static_cast<t_vecnumfpmp*>(s)->get(i))) << round << " " << i;
      mpfr_atan2(&want.v, &x.v, &y.v, MPFR_RNDN);
      EXPECT_TRUE(mpfr_equal_p(&want.v, &static_cast<t_vecnumfpmp*>(q)->get(i))) << round << " " << i;
    }
    for (t_idcommon* p : {(t_idcommon*)a, (t_idcommon*)b, s, q}) p->Vdelete();
  }
  ctx.setModenum(NUMDBL);
}

}  // namespace
