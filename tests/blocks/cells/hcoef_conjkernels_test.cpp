// Conjugation of one block through the cells the registration stores: random
// blocks of every kind, dense and compacted, in place and into a copy, against
// the same conjugation monomial by monomial; then the reversal, the scatter
// through a position array, and the cases the drivers rely on.
#include <gtest/gtest.h>
#include <algorithm>
#include <complex>
#include <map>
#include <memory>
#include <random>
#include "blocks/cells/hcoef_conjkernels.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "runtime/standin.h"

namespace {

typedef std::complex<double> cd;
typedef std::map<std::vector<unsigned>, cd> t_mono;


cd val(const Hcoef& b, int i) {
  const complexe c = hcoef_test_get(b, i);
  return {c.re, c.im};
}
int rank(const Hcoef& b, int i) { return b.compact ? hcoef_test_pos(b, i) : i; }
const t_homogtabexp_base* table(int d) { return hcoef_test_table(d); }

// Every stored monomial with its value, zeros included (they stay stored).
t_mono monomials(const Hcoef& b, int d) {
  t_mono m;
  for (int i = 0; b.data && i < (int)b.count; ++i) m[homog_test_row(d, rank(b, i))] = val(b, i);
  return m;
}
t_mono conjugated(const t_mono& m, const std::vector<int>& pairing) {
  t_mono r;
  for (const auto& [e, v] : m) {
    std::vector<unsigned> f(e.size());
    for (size_t j = 0; j < e.size(); ++j) f[pairing[j]] = e[j];
    r[f] = std::conj(v);
  }
  return r;
}

void conj(Hcoef* dst, Hcoef* src, int d, const std::vector<int>& pairing) {
  EXPECT_TRUE(hcoef_conj(dst, src, d, (int)pairing.size(), table(d), table(d), pairing.data()));
}

// x and z exchanged, y alone: into a copy and in place the blocks hold the
// conjugates at the exchanged monomials, compacted positions ascending; twice
// gives the block back.
TEST(HcoefConj, EveryKindMatchesTheMonomials) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  t_homog_state st(3, 5);
  std::mt19937 g(16104);
  const std::vector<int> pairing = {2, 1, 0};
  for (int k : hcoef_test_kinds())
    for (int d : {0, 1, 3, 5})
      for (int c : {0, 1, 2}) {
        const std::string what = std::to_string(k) + " d" + std::to_string(d) + " c" + std::to_string(c);
        table(d);
        Hcoef src = hcoef_test_random_block(g, k, d, c);
        const t_mono want = conjugated(monomials(src, d), pairing);
        Hcoef copy = Hcoef_copy(src);
        conj(&copy, &src, d, pairing);
        EXPECT_EQ(monomials(copy, d), want) << what;
        Hcoef same = Hcoef_copy(src);
        const void* before = same.data;
        conj(&same, &same, d, pairing);
        EXPECT_EQ(monomials(same, d), want) << what << " in place";
        EXPECT_EQ(same.kind, k);
        EXPECT_EQ(same.compact, c);
        EXPECT_EQ(same.count, src.count);
        if (c == 0) {
          EXPECT_NE(same.data, before) << "a new array in place";
        }
        for (int i = 1; c && i < (int)same.count; ++i) EXPECT_LT(hcoef_test_pos(same, i - 1), hcoef_test_pos(same, i));
        Hcoef back = Hcoef_copy(copy);
        conj(&back, &copy, d, pairing);
        EXPECT_EQ(monomials(back, d), monomials(src, d)) << what << " twice";
        for (Hcoef* b : {&src, &copy, &same, &back}) Hcoef_free(b);
      }
}

// Degree 2 in x, y (ranks 0 y^2, 1 x y, 2 x^2) exchanged: a at x y and b at x^2
// give conj(b) at position 0 and conj(a) at 1; the identity keeps positions;
// stored zeros stay; a source with no element frees the destination; an empty
// source changes nothing.
TEST(HcoefConj, CompactedEdges) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  t_homog_state st(2, 2);
  for (int c : {1, 2}) {
    Hcoef b = hcoef_test_block(BH_ZDBL, {{1, 2}, {3, 4}}, c, {1, 2}, 3);
    conj(&b, &b, 2, {1, 0});
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(hcoef_test_pos(b, 0), 0);
    EXPECT_EQ(val(b, 0), cd(3, -4));
    EXPECT_EQ(hcoef_test_pos(b, 1), 1);
    EXPECT_EQ(val(b, 1), cd(1, -2));
    EXPECT_EQ(hcoef_test_pos(b, 2), 3) << "sentinel";
    Hcoef_free(&b);
    b = hcoef_test_block(BH_RATMP, {{0, 0}, {5, 0}}, c, {0, 2}, 3);
    conj(&b, &b, 2, {0, 1});
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(hcoef_test_pos(b, 0), 0);
    EXPECT_EQ(val(b, 0), cd(0, 0)) << "a stored zero stays";
    EXPECT_EQ(hcoef_test_pos(b, 1), 2);
    EXPECT_EQ(val(b, 1), cd(5, 0));
    Hcoef_free(&b);
    Hcoef none = hcoef_test_block(BH_DBL, {}, c, {}, 3);
    conj(&none, &none, 2, {1, 0});
    EXPECT_EQ(none.kind, BH_ZERO);
    EXPECT_EQ(none.data, nullptr);
  }
  Hcoef empty{nullptr, nullptr, 0, BH_ZERO, eBHTypeCompact_NO};
  Hcoef dst = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}, {3, 0}});
  conj(&dst, &empty, 2, {1, 0});
  EXPECT_EQ(val(dst, 2), cd(3, 0));
  Hcoef_free(&dst);
}

// An 8-bit and a 16-bit table of one degree (exponents below 256): every width
// pair of the kernels gives the positions of the equal widths.
TEST(HcoefConj, MixedWidthsGiveTheSamePositions) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  t_homog_state st(2, 3);
  const int n = g_homoginfo.size(3);
  t_homogtabexp16 wide(cretab_exp<uint16_t>(3, n, 2), n);
  const t_homogtabexp_base* narrow = table(3);
  const std::vector<int> pairing = {1, 0};
  for (int c : {0, 1, 2}) {
    Hcoef src = c ? hcoef_test_block(BH_ZDBL, {{1, 1}, {2, 0}}, c, {0, 1}, n)
                  : hcoef_test_block(BH_ZDBL, {{1, 1}, {2, 0}, {3, -1}, {4, 2}});
    Hcoef want = Hcoef_copy(src);
    coef_kindrec(BH_ZDBL).Hcoef_conj[c][1][1](&want, &src, 3, 2, narrow, narrow, pairing.data());
    for (auto [d, s] : {std::pair<const t_homogtabexp_base*, const t_homogtabexp_base*>{narrow, &wide}, {&wide, narrow}, {&wide, &wide}}) {
      Hcoef got = Hcoef_copy(src);
      coef_kindrec(BH_ZDBL).Hcoef_conj[c][d->get_size_storage()][s->get_size_storage()](&got, &src, 3, 2, d, s,
                                                                                       pairing.data());
      EXPECT_EQ(monomials(got, 3), monomials(want, 3)) << c;
      Hcoef_free(&got);
    }
    Hcoef_free(&src);
    Hcoef_free(&want);
  }
}

// In place on the numbers only, and the scatter through a position array.
TEST(HcoefConj, NumbersInPlaceAndScattered) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  Hcoef b = hcoef_test_block(BH_ZDBL, {{1, 2}, {3, -4}}, 2, {3, 7}, 9);
  coef_kindrec(BH_ZDBL).Hcoef_conj_coef(&b);
  EXPECT_EQ(val(b, 0), cd(1, -2));
  EXPECT_EQ(val(b, 1), cd(3, 4));
  EXPECT_EQ(hcoef_test_pos(b, 1), 7);
  Hcoef_free(&b);
  b = hcoef_test_block(BH_DBL, {{1, 0}, {-3, 0}});
  coef_kindrec(BH_DBL).Hcoef_conj_coef(&b);
  EXPECT_EQ(val(b, 1), cd(-3, 0));
  Hcoef_free(&b);
  for (int k : hcoef_test_kinds()) {
    Hcoef src = hcoef_test_block(k, {{1, 1}, {2, -2}, {3, 3}});
    Hcoef dst = hcoef_test_block(k, {{0, 0}, {0, 0}, {0, 0}});
    const unsigned pos[] = {2, 1, 0};
    coef_kindrec(k).Hcoef_conj_ui(&dst, &src, pos, 0);
    EXPECT_EQ(val(dst, 0), cd(0, 0)) << k;
    coef_kindrec(k).Hcoef_conj_ui(&dst, &src, pos, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(val(dst, i), std::conj(val(src, 2 - i))) << k;
    Hcoef_free(&src);
    Hcoef_free(&dst);
  }
  Hcoef zi = Hcoef_cree(1, BH_ZINTDBL, 0);
  hcoef_elem<t_dcbiasinterval*>(zi.data, 0) = {{0.5, 0.75}, {1, 2}};
  coef_kindrec(BH_ZINTDBL).Hcoef_conj_coef(&zi);
  const t_dcbiasinterval& e = hcoef_elem<t_dcbiasinterval*>(zi.data, 0);
  EXPECT_EQ(e.re.inf, 0.5);
  EXPECT_EQ(e.re.sup, 0.75);
  EXPECT_EQ(e.im.inf, -2);
  EXPECT_EQ(e.im.sup, -1);
  Hcoef_free(&zi);
}

// Reversal with conjugation for 0, 1, 2 and an odd number of elements.
TEST(HcoefConj, Reversal) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  for (int k : hcoef_test_kinds())
    for (int n : {0, 1, 2, 5}) {
      std::vector<t_hcoef_testval> v;
      for (int i = 0; i < n; ++i) v.push_back({i + 1, hcoef_test_iscplx(k) ? i - 2 : 0});
      Hcoef b = hcoef_test_block(k, v);
      if (n == 0) b.kind = k;  // an element array of no element
      const Hcoef in = Hcoef_copy(b);
      EXPECT_TRUE(hcoef_conjswap(&b, &b));
      for (int i = 0; i < n; ++i) EXPECT_EQ(val(b, i), std::conj(val(in, n - 1 - i))) << k << " n" << n;
      Hcoef x = in;
      Hcoef_free(&x);
      Hcoef_free(&b);
    }
}

// A kind without conjugation cells is run-time error 516 naming "conj" and
// the kind; nothing changes.
TEST(HcoefConj, KindWithoutCellsIsARunTimeError) {
  t_hcoef_kernel_cells cells{hcoef_conj_numbercells};
  t_homog_state st(2, 2);
  Hcoef b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}, {3, 0}});
  b.kind = BH_POLY;  // no number kind: no cells
  EXPECT_TRUE(raises(516, [&] { EXPECT_FALSE(hcoef_conj(&b, &b, 2, 2, table(2), table(2), std::vector<int>{1, 0}.data())); }));
  EXPECT_TRUE(raises(516, [&] { EXPECT_FALSE(hcoef_conjswap(&b, &b)); }));
  b.kind = BH_DBL;
  EXPECT_EQ(val(b, 0), cd(1, 0));
  Hcoef_free(&b);
}

}  // namespace
