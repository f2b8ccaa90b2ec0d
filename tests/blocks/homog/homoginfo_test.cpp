#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "blocks/core/block_declare.h"
#include "runtime/objects/objects.h"
#include "blocks/homog_testing.h"

namespace {

// Every exponent table holds exactly the vectors of its degree, in ascending
// lexicographic order, as many as the count says; rank 0 is (0, ..., 0, d).
TEST(HomogInfo, ExponentTablesAreTheOrderedMonomials) {
  for (int n = 1; n <= 5; ++n) {
    t_homog_state st(n, 9);
    for (int d = 0; d <= 9; ++d) {
      ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
      const auto want = homog_test_monomials(n, d);
      ASSERT_EQ(g_homoginfo.size(d), (int)want.size()) << n << " " << d;
      for (int r = 0; r < (int)want.size(); ++r) ASSERT_EQ(homog_test_row(d, r), want[r]) << n << " " << d << " " << r;
    }
  }
  t_homog_state st(3, 2);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(2));
  const std::vector<std::vector<unsigned>> rows = {{0, 0, 2}, {0, 1, 1}, {0, 2, 0}, {1, 0, 1}, {1, 1, 0}, {2, 0, 0}};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(homog_test_row(2, r), rows[r]);
}

// The search from a start rank finds every row at or after it, in both widths
// and through the virtual form.
TEST(HomogInfo, LocateFindsEveryRowForward) {
  for (int d : {7, 300}) {
    t_homog_state st(3, 300);
    ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
    EXPECT_EQ(t->get_size_storage(), d > 254 ? 2 : 1);
    const int count = g_homoginfo.size(d);
    for (int r = 0; r < count; r += 1 + count / 50) {
      std::vector<unsigned> v = homog_test_row(d, r);
      int pos = r / 2;
      EXPECT_EQ(t->Vlocate(v.data(), pos, 3), r);
      EXPECT_EQ(pos, r);
      pos = r + 1;  // already past it: not found
      EXPECT_EQ(t->Vlocate(v.data(), pos, 3), -1);
    }
  }
}

// Counts exact for every number of variables that can be declared; a count
// past 31 bits is run-time error 712 and no table, never a fatal error.
TEST(HomogInfo, CountsAndWidths) {
  struct {
    int nvar, degree;
    long long count;
  } const cases[] = {
      {3, 0, 1},     {3, 2, 6},         {14, 1, 14},   {14, 5, 8568},           {126, 2, 8001},
      {126, 1, 126}, {126, 5, 286243776}, {2, 65534, 65535}, {1, 65534, 1}, {4, 2000, 1337337001LL},
      {20, 13, 347373600}, {30, 12, 7898654920LL}, {4, 3000, 4509005501LL},
  };
  for (const auto& c : cases) {
    t_homog_state st(c.nvar, c.degree == 0 ? 1 : c.degree);
    EXPECT_EQ(g_homoginfo.Hcompute_size(c.degree), c.count < 2147483647LL ? c.count : -1)
        << c.nvar << " " << c.degree;
  }
  EXPECT_EQ(t_homoginfo::get_size_storage(254), 1);
  EXPECT_EQ(t_homoginfo::get_size_storage(255), 2);
  EXPECT_EQ(t_homogtabexp_base::get_size_storage(nullptr), 1);

  t_homog_state st(4, 3000);
  EXPECT_TRUE(raises(712, [] { EXPECT_EQ(g_homoginfo.size(3000), -1); }));
  EXPECT_TRUE(raises(712, [] { EXPECT_FALSE(g_homoginfo.Hrequest_tab_exp(3000)); }));
  EXPECT_EQ(g_homoginfo.Hgettabexpb(3000), nullptr);
  EXPECT_EQ(g_homoginfo.size(10), 286);  // the kernel goes on
}

// Declarations: bounds, re-declarations, and the tables a larger one keeps.
TEST(HomogInfo, Declarations) {
  struct {
    int nvar, degree, error;
  } const first[] = {{126, 10, 0}, {127, 4, 356}, {0, 4, 356}, {3, 65534, 0}, {3, 65535, 357}, {3, 0, 357}};
  for (const auto& c : first) {
    t_homog_state st(1, 1);
    g_homoginfo.clear(&st.tc.ctx);
    if (c.error)
      EXPECT_TRUE(raises(c.error, [&] { init_homogene(c.nvar, c.degree); })) << c.nvar << " " << c.degree;
    else {
      zlk_seterrorflag(0);
      init_homogene(c.nvar, c.degree);
      EXPECT_EQ(zlk_errorflag(), 0) << c.nvar << " " << c.degree;
    }
    EXPECT_EQ(g_homoginfo.nvar(), c.error ? 0 : c.nvar);
  }
  t_homog_state st(2, 6);
  EXPECT_TRUE(raises(412, [] { init_homogene(2, 5); }));
  EXPECT_TRUE(raises(412, [] { init_homogene(3, 8); }));
  EXPECT_EQ(g_homoginfo.degmax(), 6u);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(4));
  int swap;
  HMulTable* t = g_homoginfo.Hgettabmul(2, 3, swap);
  ASSERT_NE(t, nullptr);
  const t_homogtabexp_base* e4 = g_homoginfo.Hgettabexpb(4);
  const unsigned entry = homog_test_entry(t, 1, 2);
  init_homogene(2, 9);
  EXPECT_EQ(g_homoginfo.degmax(), 9u);
  EXPECT_EQ(g_homoginfo.Hgettabexpb(4), e4);
  HMulTable* moved = g_homoginfo.Hgettabmul(2, 3, swap);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved->cache, nullptr);
  EXPECT_EQ(homog_test_entry(moved, 1, 2), entry);
  // the cache follows the moved record: spilling and reloading it works
  g_homoginfo.memlimit = 0;
  ASSERT_NE(g_homoginfo.Hgettabmul(0, 1, swap), nullptr);  // a newer table pushes it out
  EXPECT_EQ(moved->rows, nullptr);
  Htabmulcache_lock(moved);
  EXPECT_EQ(homog_test_entry(moved, 1, 2), entry);
  Htabmulcache_unlock(moved);
}

// The budget lives with the state: the context reads and writes it, and the
// reset puts back 10000.
TEST(HomogInfo, BudgetIsTheStatesAndResetRestoresIt) {
  t_homog_state st(2, 3);
  t_cctx::registerHomog_Mem(&g_homoginfo.memlimit);
  EXPECT_EQ(t_cctx::getHomog_Mem(), 10000u);
  t_cctx::setHomog_Mem(100);
  EXPECT_EQ(g_homoginfo.memlimit, 100u);
  zlk_homog_reset(&st.tc.ctx);
  EXPECT_EQ(t_cctx::getHomog_Mem(), 10000u);
  EXPECT_EQ(g_homoginfo.nvar(), 0);
  EXPECT_EQ(varhomog_act, nullptr);
}

// The variables: errors 413 and 414 leave none declared, and a null list
// forgets the previous declaration.
TEST(HomogInfo, VariablesNeedTheDeclarationAndItsCount) {
  t_homog_state st(2, 3);
  g_homoginfo.clear(&st.tc.ctx);
  t_variable x("x"), y("y");
  couple cy{&y, nullptr, nullptr, nullptr, nullptr};
  couple cx{&x, nullptr, nullptr, nullptr, &cy};
  EXPECT_TRUE(raises(413, [&] { zlk_init_varhomog(&st.tc.ctx, &cx); }));
  EXPECT_EQ(varhomog_act, nullptr);
  init_homogene(3, 3);
  EXPECT_TRUE(raises(414, [&] { zlk_init_varhomog(&st.tc.ctx, &cx); }));
  EXPECT_EQ(varhomog_act, nullptr);
}

// Product tables: the entries of a small case, the swap of the operand order,
// and the entry width at the 65534/65535 boundary.
TEST(HomogTabmul, EntriesSwapAndWidth) {
  t_homog_state st(2, 65534);
  int swap = -1;
  HMulTable* t = g_homoginfo.Hgettabmul(1, 1, swap);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(swap, 0);
  Htabmulcache_lock(t);
  EXPECT_EQ(homog_test_entry(t, 0, 0), 0u);
  EXPECT_EQ(homog_test_entry(t, 0, 1), 1u);
  EXPECT_EQ(homog_test_entry(t, 1, 0), 1u);
  EXPECT_EQ(homog_test_entry(t, 1, 1), 2u);
  Htabmulcache_unlock(t);
  HMulTable* t31 = g_homoginfo.Hgettabmul(3, 1, swap);
  EXPECT_EQ(swap, 1);
  EXPECT_EQ(g_homoginfo.Hgettabmul(1, 3, swap), t31);
  EXPECT_EQ(swap, 0);
  EXPECT_EQ(t31->nrows, 2u);
  EXPECT_EQ(t31->ncols, 4u);
  g_homoginfo.Hgettabmul(2, 2, swap);
  EXPECT_EQ(swap, 0);
  // two variables: degree d has d + 1 monomials
  EXPECT_EQ(g_homoginfo.Hgettabmul(0, 65533, swap)->width, 0u);
  EXPECT_EQ(g_homoginfo.Hgettabmul(0, 65534, swap)->width, 1u);
}

// Every entry is the rank of the sum of its row and column monomials, for
// every combination of exponent widths (8-bit operands summing past 254 too).
TEST(HomogTabmul, EntriesAreTheRanksOfTheSums) {
  struct {
    int nvar, i, j;
  } const cases[] = {{3, 2, 3}, {4, 3, 3}, {5, 0, 4}, {2, 200, 100}, {2, 255, 10}, {2, 10, 260}, {2, 256, 257}, {1, 3, 4}};
  for (const auto& c : cases) {
    t_homog_state st(c.nvar, 520);
    int swap;
    HMulTable* t = g_homoginfo.Hgettabmul(c.i, c.j, swap);
    ASSERT_NE(t, nullptr);
    const int lo = std::min(c.i, c.j), hi = std::max(c.i, c.j);
    const auto rows = homog_test_monomials(c.nvar, lo), cols = homog_test_monomials(c.nvar, hi),
               sums = homog_test_monomials(c.nvar, lo + hi);
    Htabmulcache_lock(t);
    for (uint64_t r = 0; r < t->nrows; r += 1 + t->nrows / 40)
      for (uint64_t col = 0; col < t->ncols; col += 1 + t->ncols / 40) {
        std::vector<unsigned> s(c.nvar);
        for (int k = 0; k < c.nvar; ++k) s[k] = rows[r][k] + cols[col][k];
        const auto at = std::lower_bound(sums.begin(), sums.end(), s);
        ASSERT_EQ(homog_test_entry(t, r, col), (unsigned)(at - sums.begin())) << c.nvar << " " << c.i << " " << c.j;
      }
    Htabmulcache_unlock(t);
  }
}

// Threads asking together for one new pair get one table, built once (its
// message shown once with information display on).
TEST(HomogTabmul, OneBuildForConcurrentRequests) {
  t_homog_state st(6, 12);
  st.tc.ctx.setInfoDisplay(true);
  FILE* warn = tmpfile();
  FILE* old = zlk_getstdwarn();
  zlk_setstdwarn(warn);
  std::vector<HMulTable*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k)
    threads.emplace_back([&, k] {
      t_cctx::setLocalCctx(&st.tc.ctx);
      int swap;
      got[k] = g_homoginfo.Hgettabmul(5, 7, swap);
    });
  for (auto& th : threads) th.join();
  zlk_setstdwarn(old);
  st.tc.ctx.setInfoDisplay(false);
  rewind(warn);
  std::string text;
  for (int ch; (ch = fgetc(warn)) != EOF;) text += (char)ch;
  fclose(warn);
  for (HMulTable* t : got) EXPECT_EQ(t, got[0]);
  ASSERT_NE(got[0], nullptr);
  size_t count = 0;
  for (size_t at = text.find("5 et 7"); at != std::string::npos; at = text.find("5 et 7", at + 1)) ++count;
  for (size_t at = text.find("5 and 7"); at != std::string::npos; at = text.find("5 and 7", at + 1)) ++count;
  EXPECT_EQ(count, 1u) << text;
  int n = 0;
  for (HDALcache_list* l = Htabmulcache_get()->head; l; l = l->next) n += l->table == got[0];
  EXPECT_EQ(n, 1);
}

}  // namespace
