#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>
#include "blocks/cells/hcoef_compact.h"
#include "coef/coefnum_testing.h"
#include "coef/intmodcoef.h"
#include "blocks/hcoef_testing.h"
#include "runtime/containers/containers.h"
#include "startup/zlk_startup.h"
#include "startup/child_start.h"

namespace {

template <class P>
using t_elem = std::remove_pointer_t<P>;

// The positions of a compacted block, sentinel included.
std::vector<int> positions(const Hcoef& b) {
  std::vector<int> p;
  for (int i = 0; i <= (int)b.count; ++i)
    p.push_back(b.compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(&b, i)
                                                        : functor_eBHTypeCompact_INDICE::get(&b, i));
  return p;
}

// Random dense blocks of every kind, for 16-bit and 32-bit positions, through
// the cells the registrations store: compaction keeps exactly the non-zero
// elements, in position order, when the memory test says so, and expansion
// gives the block back; a block shuffled by hand and reordered by the sort cell
// equals the compacted block. No default handler and no internal error is
// reached.
TEST(HcoefCompact, RandomBlocksOfEveryKindCompactExpandAndSort) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  std::mt19937 rng(46);
  for (int k : hcoef_test_kinds())
    hcoef_forkind(k, [&]<class P>() {
      for (int N : {1, 2, 3, 7, 40, 300, 70000})
        for (double density : {0.0, 0.05, 0.3, 0.6, 1.0}) {
          if (N > 65534 && density > 0.05) continue;  // the 32-bit positions, sparse enough to compact
          const std::string what = std::to_string(k) + " N=" + std::to_string(N) + " d=" + std::to_string(density);
          Hcoef b = Hcoef_cree(N, k, eBHTypeCompact_NO);
          std::vector<int> nonzero;
          for (int j = 0; j < N; ++j)
            if (std::uniform_real_distribution<double>(0, 1)(rng) < density) {
              hcoef_test_set(hcoef_elem<P>(b.data, j), 1 + (int)(rng() % 1000));
              nonzero.push_back(j);
            }
          const Hcoef ref = Hcoef_copy(b);
          void* const dense = b.data;
          const int n = (int)nonzero.size();
          const uint64_t S = sizeof(t_elem<P>);
          const int code = N <= 65534 ? eBHTypeCompact_SHORTINDICE : eBHTypeCompact_INDICE;
          const bool compacts = (uint64_t)N * S > (S + (code == 1 ? 2 : 4)) * (uint64_t)n;
          t_test_ice e = coef_test_ice([&] { coef_kindrec(k).Hcoef_compress(1, &b); });
          ASSERT_EQ(e.n, 0) << what << " " << e.text;
          if (!compacts) {
            EXPECT_TRUE(b.compact == eBHTypeCompact_NO && b.data == dense && (int)b.count == N) << what;
          } else if (n == 0) {
            EXPECT_TRUE(b.data == nullptr && b.index == nullptr && b.count == 0 && b.kind == 0 && b.compact == 0)
                << what;
          } else {
            ASSERT_EQ((int)b.compact, code) << what;
            ASSERT_EQ((int)b.count, n) << what;
            std::vector<int> want = nonzero;
            want.push_back(N);
            EXPECT_EQ(positions(b), want) << what;
            for (int i = 0; i < n; ++i)
              EXPECT_TRUE(hcoef_test_same(hcoef_elem<P>(b.data, i), hcoef_elem<P>(ref.data, nonzero[i]))) << what;
            // shuffled by hand, then put back in position order by the sort cell
            std::vector<int> order(n);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), rng);
            Hcoef mixed = Hcoef_cree(n, k, code);
            for (int i = 0; i <= n; ++i) {
              if (i < n) hcoef_elem_assign(hcoef_elem<P>(mixed.data, i), hcoef_elem<P>(b.data, order[i]));
              const int pos = i < n ? nonzero[order[i]] : N;
              if (code == 1) functor_eBHTypeCompact_SHORTINDICE::set(&mixed, i, pos);
              else functor_eBHTypeCompact_INDICE::set(&mixed, i, pos);
            }
            std::vector<unsigned> perm(n);
            if (code == 1) qsort_index(n, static_cast<const unsigned short*>(mixed.index), perm.data());
            else qsort_index(n, static_cast<const unsigned int*>(mixed.index), perm.data());
            Hcoef sorted = Hcoef_copy(mixed);
            const t_coef_vtable& r = coef_kindrec(k);
            e = coef_test_ice([&] {
              (code == 1 ? r.Hcoef_sort_shortindice : r.Hcoef_sort_indice)(&sorted, &mixed, perm.data());
            });
            ASSERT_EQ(e.n, 0) << what << " " << e.text;
            EXPECT_EQ(positions(sorted), positions(b)) << what;
            for (int i = 0; i < n; ++i)
              EXPECT_TRUE(hcoef_test_same(hcoef_elem<P>(sorted.data, i), hcoef_elem<P>(b.data, i))) << what;
            Hcoef_free(&mixed);
            Hcoef_free(&sorted);
          }
          if (b.kind != 0) {
            e = coef_test_ice([&] { coef_kindrec(k).Hcoef_uncompress(&b); });
            ASSERT_EQ(e.n, 0) << what << " " << e.text;
            ASSERT_TRUE(b.compact == eBHTypeCompact_NO && b.index == nullptr && (int)b.count == N) << what;
            for (int j = 0; j < N; ++j)
              EXPECT_TRUE(hcoef_test_same(hcoef_elem<P>(b.data, j), hcoef_elem<P>(ref.data, j))) << what << " " << j;
          }
          Hcoef r = ref;
          Hcoef_free(&r);
          Hcoef_free(&b);
        }
    });
}

// A dense double block of count N with the given elements non-zero.
Hcoef dense_double(int N, const std::vector<int>& nonzero, double value = 1.5) {
  Hcoef b = Hcoef_cree(N, BH_DBL, eBHTypeCompact_NO);
  for (int j : nonzero) hcoef_elem<double*>(b.data, j) = value;
  return b;
}
std::vector<int> first(int n) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The decision at its edges: the memory test, the position width by the
// count, and the blocks compaction leaves alone.
TEST(HcoefCompact, DecisionAtItsEdges) {
  t_hcoef_test_cells cells;
  struct {
    const char* what;
    int mode, N;
    std::vector<int> nonzero;
    int compact, count;  // compact -1: unchanged
  } cases[] = {
      {"mode 0", 0, 10, {3}, -1, 10},
      {"799 of 1000", 1, 1000, first(799), 1, 799},
      {"800 of 1000: 8000 = 10 * 800", 1, 1000, first(800), -1, 1000},
      {"65534 monomials", 1, 65534, {0, 65533}, 1, 2},
      {"65535 monomials", 1, 65535, {0, 65534}, 2, 2},
      {"one monomial", 1, 1, {0}, -1, 1},
      {"all zero", 1, 10, {}, 0, 0},
  };
  for (auto& c : cases) {
    Hcoef b = dense_double(c.N, c.nonzero);
    void* const data = b.data;
    coef_kindrec(BH_DBL).Hcoef_compress(c.mode, &b);
    if (c.compact < 0) {
      EXPECT_TRUE(b.data == data && b.compact == 0 && (int)b.count == c.count && b.kind == BH_DBL) << c.what;
    } else if (c.compact == 0) {
      EXPECT_TRUE(b.data == nullptr && b.index == nullptr && b.kind == 0 && b.count == 0) << c.what;
    } else {
      EXPECT_EQ((int)b.compact, c.compact) << c.what;
      EXPECT_EQ((int)b.count, c.count) << c.what;
      std::vector<int> want = c.nonzero;
      want.push_back(c.N);
      EXPECT_EQ(positions(b), want) << c.what;
      // compacted already: neither mode changes it, even holding a zero now
      hcoef_elem<double*>(b.data, 0) = 0.0;
      void* const kept = b.data;
      coef_kindrec(BH_DBL).Hcoef_compress(1, &b);
      coef_kindrec(BH_DBL).Hcoef_compress(0, &b);
      EXPECT_TRUE(b.data == kept && (int)b.count == c.count) << c.what;
    }
    Hcoef_free(&b);
  }
  // (0, 5, 0, 0, 7) and back
  Hcoef b = Hcoef_cree(5, BH_DBL, eBHTypeCompact_NO);
  hcoef_elem<double*>(b.data, 1) = 5;
  hcoef_elem<double*>(b.data, 4) = 7;
  coef_kindrec(BH_DBL).Hcoef_compress(1, &b);
  EXPECT_EQ(positions(b), (std::vector<int>{1, 4, 5}));
  coef_kindrec(BH_DBL).Hcoef_uncompress(&b);
  const double* x = static_cast<double*>(b.data);
  EXPECT_TRUE(b.count == 5 && x[0] == 0 && x[1] == 5 && x[2] == 0 && x[3] == 0 && x[4] == 7);
  Hcoef_free(&b);
  // an 8-bit residue block of 3 with one non-zero: 3 * 1 = (1 + 2) * 1, it stays
  unsigned char r[3] = {0, 4, 0};
  Hcoef m{r, nullptr, 3, 64, eBHTypeCompact_NO};
  zlk_Hcoef_compress_Hcoef<unsigned char*>(1, &m);
  EXPECT_TRUE(m.data == r && m.compact == 0 && m.count == 3 && m.index == nullptr);
}

// Only an exact zero is dropped: -0.0 and [0, 0] go, NaN, a tiny imaginary part
// and an interval around 0 stay.
TEST(HcoefCompact, OnlyExactZerosAreDropped) {
  t_hcoef_test_cells cells;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    const char* what;
    int kind;
    std::function<void(void*)> put;
    bool stored;
  } cases[] = {
      {"-0.0", BH_DBL, [](void* d) { static_cast<double*>(d)[2] = -0.0; }, false},
      {"NaN", BH_QUAD, [&](void* d) { static_cast<double*>(d)[2] = nan; }, true},
      {"0 + 1e-300 i", BH_ZDBL, [](void* d) { static_cast<complexe*>(d)[2] = {0.0, 1e-300}; }, true},
      {"[0, 0]", BH_INTDBL, [](void* d) { static_cast<t_dbiasinterval*>(d)[2] = {-0.0, 0.0}; }, false},
      {"[0, 1]", BH_INTQUAD, [](void* d) { static_cast<t_ldbiasinterval*>(d)[2] = {0.0, 1.0}; }, true},
      {"[0, 0] + [0, 1e-300] i", BH_ZINTDBL,
       [](void* d) { static_cast<t_dcbiasinterval*>(d)[2].im = {0.0, 1e-300}; }, true},
      {"0/1 fallen back to -0.0", BH_RAT, [](void* d) { ratovf_setdbl(static_cast<ratovf*>(d)[2], -0.0); }, false},
  };
  for (auto& c : cases) {
    Hcoef b = Hcoef_cree(6, c.kind, eBHTypeCompact_NO);
    c.put(b.data);
    coef_kindrec(c.kind).Hcoef_compress(1, &b);
    if (c.stored)
      EXPECT_TRUE(b.compact == eBHTypeCompact_SHORTINDICE && b.count == 1 && positions(b) == (std::vector<int>{2, 6}))
          << c.what;
    else
      EXPECT_TRUE(b.kind == 0 && b.data == nullptr) << c.what;
    Hcoef_free(&b);
  }
}

// Elements made at one precision come out of compaction at the context's, rounded to nearest.
TEST(HcoefCompact, MpfrElementsTakeTheContextPrecision) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(200);
  Hcoef b = Hcoef_cree(4, BH_FPMP, eBHTypeCompact_NO);
  mpfr_set_ui(hcoef_elem<__mpfr_struct(*)[1]>(b.data, 3), 1, MPFR_RNDN);
  mpfr_div_ui(hcoef_elem<__mpfr_struct(*)[1]>(b.data, 3), hcoef_elem<__mpfr_struct(*)[1]>(b.data, 3), 3, MPFR_RNDN);
  mpfr_t want;
  mpfr_init2(want, 64);
  mpfr_set(want, hcoef_elem<__mpfr_struct(*)[1]>(b.data, 3), MPFR_RNDN);
  tc.ctx.setMpfrBitPrecision(64);
  coef_kindrec(BH_FPMP).Hcoef_compress(1, &b);
  ASSERT_TRUE(b.compact == eBHTypeCompact_SHORTINDICE && b.count == 1);
  const __mpfr_struct* x = hcoef_elem<__mpfr_struct(*)[1]>(b.data, 0);
  EXPECT_EQ(mpfr_get_prec(x), 64);
  EXPECT_TRUE(mpfr_equal_p(x, want));
  mpfr_clear(want);
  Hcoef_free(&b);
}

// A compaction code outside 0..2, or a compaction mode other than 0 and 1, is a
// broken invariant: internal error 1023 naming the entry, the block untouched.
TEST(HcoefCompact, UnknownCompactionIsAnInternalError) {
  t_hcoef_test_cells cells;
  Hcoef b = dense_double(4, {1});
  void* const data = b.data;
  struct {
    const char* name;
    int code, mode;
    bool expand;
  } cases[] = {{"Hcompact_compress", 3, 1, false},
               {"Hcompact_compress", 0, 2, false},
               {"zlk_Hcoef_uncompress_Hcoef", 3, 1, true}};
  for (auto& c : cases) {
    b.compact = (eBHTypeCompact)c.code;
    t_test_ice e = coef_test_ice([&] {
      if (c.expand)
        coef_kindrec(BH_DBL).Hcoef_uncompress(&b);
      else
        coef_kindrec(BH_DBL).Hcoef_compress(c.mode, &b);
    });
    EXPECT_EQ(e.n, 1023) << c.name;
    EXPECT_NE(e.text.find(std::string("dans la fonction ") + c.name), std::string::npos) << e.text;
    EXPECT_TRUE(b.data == data && b.count == 4 && b.index == nullptr);
  }
  b.compact = eBHTypeCompact_NO;
  Hcoef_free(&b);
}

// Positions (7, 2, 5) reordered by the permutation (2, 3, 1) become (2, 5, 7)
// with their elements; the sentinel slot is left as it was. The residue kinds
// reorder with the cells their registration stores.
template <class T>
void check_sort_of_residues(t_coef_vtable& r) {
  for (int code : {1, 2}) {
    T src[3] = {70, 20, 50}, dst[3] = {};
    Hcoef s{src, Hcompact_cree(3, code, 9), 3, 64, (eBHTypeCompact)code};
    Hcoef d{dst, Hcompact_cree(3, code, 9), 3, 64, (eBHTypeCompact)code};
    const int pos[] = {7, 2, 5};
    for (int i = 0; i < 3; ++i) {
      if (code == 1) functor_eBHTypeCompact_SHORTINDICE::set(&s, i, pos[i]);
      else functor_eBHTypeCompact_INDICE::set(&s, i, pos[i]);
    }
    const unsigned perm[] = {2, 3, 1};
    t_test_ice e = coef_test_ice([&] {
      (code == 1 ? r.Hcoef_sort_shortindice : r.Hcoef_sort_indice)(&d, &s, perm);
    });
    EXPECT_EQ(e.n, 0) << sizeof(T) << " " << e.text;
    EXPECT_EQ(positions(d), (std::vector<int>{2, 5, 7, 9})) << sizeof(T) << " code " << code;
    EXPECT_TRUE(dst[0] == 20 && dst[1] == 50 && dst[2] == 70) << sizeof(T);
    Hcompact_free(3, code, s.index);
    Hcompact_free(3, code, d.index);
  }
}
TEST(HcoefCompact, ResidueBlocksAreReorderedByTheirOwnCells) {
  auto r = hcoef_test_defaults();
  hcoef_compact_residuecells<unsigned char>(*r);
  check_sort_of_residues<unsigned char>(*r);
  hcoef_compact_residuecells<unsigned short>(*r);
  check_sort_of_residues<unsigned short>(*r);
  hcoef_compact_residuecells<unsigned int>(*r);
  check_sort_of_residues<unsigned int>(*r);
}

// In the child, after the kernel's own start-up: the exit code names the
// failed check.
void check_startup_cells(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  auto dflt = hcoef_test_defaults();
  for (int k : hcoef_test_kinds()) {
    const t_coef_vtable& r = coef_kindrec(k);
    if (r.memcalloc == dflt->memcalloc || r.memfree == dflt->memfree || r.Hcoef_copydata == dflt->Hcoef_copydata)
      exit(10 + k);
    if (r.Hcoef_compress == dflt->Hcoef_compress || r.Hcoef_uncompress == dflt->Hcoef_uncompress ||
        r.Hcoef_sort_indice == dflt->Hcoef_sort_indice || r.Hcoef_sort_shortindice == dflt->Hcoef_sort_shortindice)
      exit(40 + k);
  }
  for (int k : {(int)t_intmodcoef<unsigned char>::s_type, (int)t_intmodcoef<unsigned short>::s_type,
                (int)t_intmodcoef<unsigned int>::s_type}) {
    const t_coef_vtable& r = coef_kindrec(k);
    if (k == 0 || r.Hcoef_sort_indice == dflt->Hcoef_sort_indice ||
        r.Hcoef_sort_shortindice == dflt->Hcoef_sort_shortindice)
      exit(70);
  }
  // a block through the start-up's own cells: a GMP rational block compacts and expands back
  Hcoef b = Hcoef_cree(30, BH_RATMP, eBHTypeCompact_NO);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(b.data, 17), -3, 7);
  coef_kindrec(BH_RATMP).Hcoef_compress(1, &b);
  if (b.compact != eBHTypeCompact_SHORTINDICE || b.count != 1) exit(80);
  coef_kindrec(BH_RATMP).Hcoef_uncompress(&b);
  if (b.count != 30 || mpq_cmp_si(hcoef_elem<__mpq_struct(*)[1]>(b.data, 17), -3, 7) != 0) exit(81);
  Hcoef_free(&b);
  // cells the interval kinds leave to their defaults, and a cell without one
  Hcoef h{nullptr, nullptr, 1, BH_INTDBL, eBHTypeCompact_NO};
  t_test_ice e = coef_test_ice([&] { coef_kindrec(BH_INTDBL).Hcoef_extract(&h, 0); });
  if (e.n != 1011 || e.text.find("coefvtable_default_Hcoef_extract") == std::string::npos ||
      e.text.find("(11)") == std::string::npos)
    exit(90);
  if (coef_kindrec(BH_UNUSED17).cf_Min_Max_Polynome_an != nullptr) exit(91);
  exit(0);
}

TEST(HcoefCompactDeathTest, StartupStoresTheCellsOfEveryKind) {
  expect_child_passes(check_startup_cells);
}

}  // namespace
