// Products of blocks by constants under a monomial truncation, through the
// registered cells: the cases of the compacted and dense paths, then random
// blocks of every kind and both exponent widths against the keep rule applied
// to the monomials one by one.
#include <gtest/gtest.h>
#include <random>
#include "blocks/cells/hcoef_multrmon.h"
#include "blocks/core/hterme.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"

namespace {

// The value of a constant made by hcoef_test_cst.
complexe cstvalue(int k, int re, int im) {
  if (k == BH_RATMP || k == BH_ZRATMP) return {re / 2.0, hcoef_test_iscplx(k) ? im / 2.0 : 0};
  return {(double)re, hcoef_test_iscplx(k) ? (double)im : 0};
}
complexe cmul(complexe a, complexe b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// Products of double blocks by double constants come with the element kernels
// of their kind; until then this one, counting its calls.
int s_mulcalls = 0;
void mul_dbl(Hcoef* b, const coef* c) {
  ++s_mulcalls;
  for (int i = 0; i < b->count; ++i) static_cast<double*>(b->data)[i] *= coef2type<double>(*c);
}

void run(Hcoef* b, int degree, const coef& c, const int* sel, int nvar, const unsigned* e) {
  const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(degree);
  ASSERT_NE(t, nullptr);
  auto cell = coef_kindrec(b->kind).Hcoef_HmultrmonterC[c.flag][b->compact][t->get_size_storage()];
  cell(nullptr, b, t, &c, sel, nvar, e);
}

}  // namespace

// Three variables at degree 4 (15 monomials); z has exponent 1 at ranks 3, 7,
// 10 and 12.
TEST(HcoefMultrmon, CompactedBlocks) {
  hcoef_test_tables();
  t_homog_state st(3, 4);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(4));
  t_slot_override mul(g_zlk_coef_vtable[BH_DBL].Hcoef_mul_cst[BH_DBL], mul_dbl);
  const coef three = coef_test_dbl(3);
  const int z1[] = {0, 0, 1};
  const unsigned e[] = {0, 0, 1};
  for (int compact : {1, 2}) {
    SCOPED_TRACE(compact);
    // 10 stored elements, those at storage indices 3, 7 and 9 pass
    std::vector<t_hcoef_testval> v;
    for (int i = 0; i < 10; ++i) v.push_back({i + 1, 0});
    Hcoef b = hcoef_test_block(BH_DBL, v, compact, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, 15);
    const void* before = b.data;
    run(&b, 4, three, z1, 3, e);
    ASSERT_EQ(b.count, 3);
    EXPECT_NE(b.data, before);  // resized
    const int want[][2] = {{3, 12}, {7, 24}, {10, 30}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(hcoef_test_pos(b, i), want[i][0]);
      EXPECT_EQ(hcoef_test_get(b, i).re, want[i][1]);
    }
    EXPECT_EQ(hcoef_test_pos(b, 3), 15);  // the sentinel right after
    Hcoef_free(&b);

    // everything passes: same order, resized all the same, sentinel unchanged
    b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}, compact, {3, 12}, 15);
    before = b.data;
    run(&b, 4, three, z1, 3, e);
    ASSERT_EQ(b.count, 2);
    EXPECT_NE(b.data, before);
    EXPECT_EQ(hcoef_test_get(b, 1).re, 6);
    EXPECT_EQ(hcoef_test_pos(b, 2), 15);
    Hcoef_free(&b);

    // nothing passes: freed, and the constant never applied
    s_mulcalls = 0;
    b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}, compact, {0, 14}, 15);
    run(&b, 4, three, z1, 3, e);
    EXPECT_TRUE(b.kind == 0 && b.count == 0 && !b.data && !b.index);
    EXPECT_EQ(s_mulcalls, 0);

    // the monomial given completely: x y^2 z is rank 7
    const unsigned full[] = {1, 2, 1};
    b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}, {4, 0}}, compact, {3, 7, 9}, 15);
    run(&b, 4, three, nullptr, 3, full);
    ASSERT_EQ(b.count, 1);
    EXPECT_EQ(b.compact, compact);
    EXPECT_EQ(hcoef_test_pos(b, 0), 7);
    EXPECT_EQ(hcoef_test_pos(b, 1), 15);
    EXPECT_EQ(hcoef_test_get(b, 0).re, 6);
    Hcoef_free(&b);
    b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}, compact, {3, 9}, 15);
    run(&b, 4, three, nullptr, 3, full);
    EXPECT_TRUE(b.kind == 0 && b.count == 0 && !b.data);
  }
}

TEST(HcoefMultrmon, DenseBlocks) {
  hcoef_test_tables();
  t_homog_state st(3, 4);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(4));
  const coef two = coef_test_dbl(2);
  auto values = [] {
    std::vector<t_hcoef_testval> v;
    for (int i = 0; i < 15; ++i) v.push_back({i + 1, 0});
    return v;
  };
  // complete monomial: only rank 7 (x y^2 z) is left, count and arrays stay
  const unsigned full[] = {1, 2, 1};
  Hcoef b = hcoef_test_block(BH_DBL, values());
  const void* data = b.data;
  run(&b, 4, two, nullptr, 3, full);
  EXPECT_EQ(b.count, 15);
  EXPECT_EQ(b.data, data);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(hcoef_test_get(b, i).re, i == 7 ? 16 : 0) << i;
  // a selection with no variable tested is the plain product; a requested
  // exponent beyond 8 bits matches nothing
  const int none[] = {0, 0, 0}, x[] = {1, 0, 0};
  const unsigned junk[] = {99, 7, 1}, wide[] = {256, 0, 0};
  run(&b, 4, two, none, 3, junk);
  EXPECT_EQ(hcoef_test_get(b, 7).re, 32);
  Hcoef_free(&b);
  b = hcoef_test_block(BH_DBL, values());
  run(&b, 4, two, x, 3, wide);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(hcoef_test_get(b, i).re, 0);
  EXPECT_EQ(b.count, 15);
  Hcoef_free(&b);
  // a complex block times a real constant: both parts scaled, the kind kept
  b = hcoef_test_block(BH_ZDBL, {{1, -2}, {3, 5}}, 0);
  Hcoef_resize(&b, 2);
  const unsigned z0[] = {0, 0, 4};
  run(&b, 4, two, none, 3, z0);
  EXPECT_EQ(b.kind, BH_ZDBL);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 0), {2, -4}));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 1), {6, 10}));
  Hcoef_free(&b);
}

// Random dense blocks of every kind with a constant of their kind (and of
// the real partner for the complex kinds), and random compacted double
// blocks, at degree 4 of 3 variables (8-bit table) and degree 300 of 2 (16-bit
// table), against the keep rule on each monomial.
TEST(HcoefMultrmon, RandomBlocksFollowTheKeepRule) {
  hcoef_test_tables();
  t_slot_override mul(g_zlk_coef_vtable[BH_DBL].Hcoef_mul_cst[BH_DBL], mul_dbl);
  std::mt19937 g(105);
  std::uniform_int_distribution<int> d(-5, 5), coin(0, 1);
  for (auto [nvar, degree] : {std::pair{3, 4}, {2, 300}}) {
    SCOPED_TRACE(degree);
    t_homog_state st(nvar, degree);
    ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(degree));
    const int N = g_homoginfo.size(degree);
    std::vector<std::pair<int, int>> cases;  // block kind, constant kind
    for (int k : hcoef_test_kinds()) cases.push_back({k, k});
    for (auto [c, r] : hcoef_test_complexpairs())
      cases.push_back({c, r});
    for (int round = 0; round < 30; ++round)
      for (auto [k, ck] : cases) {
        SCOPED_TRACE(k * 100 + ck);
        const bool compacted = k == BH_DBL && round % 2;
        std::vector<int> pos;
        std::vector<t_hcoef_testval> v;
        for (int r = 0; r < N; ++r)
          if (!compacted || coin(g)) {
            pos.push_back(r);
            v.push_back({d(g), hcoef_test_iscplx(k) ? d(g) : 0});
          }
        if (v.empty()) continue;
        const int compact = compacted ? (round % 4 == 1 ? 1 : 2) : 0;
        Hcoef b = hcoef_test_block(k, v, compact, pos, N);
        std::vector<int> sel(nvar);
        std::vector<unsigned> e(nvar);
        const std::vector<unsigned> row = homog_test_row(degree, pos[std::uniform_int_distribution<int>(0, (int)pos.size() - 1)(g)]);
        for (int j = 0; j < nvar; ++j) {
          sel[j] = coin(g);
          e[j] = coin(g) ? row[j] : row[j] + 1;  // a request that some monomials meet, or none
        }
        const bool whole = round % 5 == 0;  // the complete monomial of a row
        const int cre = d(g) | 1, cim = d(g) | 1;  // odd: the constant keeps its kind
        coef c = hcoef_test_cst(ck, cre, cim);
        run(&b, degree, c, whole ? nullptr : sel.data(), nvar, whole ? row.data() : e.data());
        std::vector<std::pair<int, complexe>> want;
        for (size_t i = 0; i < pos.size(); ++i) {
          const std::vector<unsigned> m = homog_test_row(degree, pos[i]);
          bool keep = true;
          for (int j = 0; j < nvar; ++j)
            if (whole ? m[j] != row[j] : sel[j] && m[j] != e[j]) keep = false;
          const complexe x = {(double)v[i].re, (double)v[i].im};
          if (keep) want.push_back({pos[i], cmul(x, cstvalue(ck, cre, cim))});
          else if (!compacted) want.push_back({pos[i], {0, 0}});
        }
        ASSERT_EQ(b.count, (int)want.size());
        for (int i = 0; i < b.count; ++i) {
          if (compacted) {
            EXPECT_EQ(hcoef_test_pos(b, i), want[i].first);
          }
          EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, i), want[i].second)) << i;
        }
        if (compacted && b.count) {
          EXPECT_EQ(hcoef_test_pos(b, b.count), N);
        }
        if (!want.empty()) {
          EXPECT_EQ(b.kind, k);
        }
        hcoef_test_drop(c);
        Hcoef_free(&b);
      }
  }
}
