// The block-by-block product kernel on product-address tables made by hand:
// the order in which it visits the pairs, entries of both widths, the element
// step of each instance against products of the values read back, and its
// guards.
#include <gtest/gtest.h>
#include <algorithm>
#include <complex>
#include <random>
#include <vector>
#include "blocks/homog/hmul2bloc_kernel.h"
#include "blocks/hcoef_kernels_testing.h"

namespace {

// ---- an element type that records the steps ----
struct t_op {
  int id;
};
struct t_slot {
  int index;
};
struct t_visit {
  int e, x, y;
  bool operator==(const t_visit&) const = default;
};
std::vector<t_visit> g_visits;
void fminc(t_slot& d, const t_op& x, const t_op& y) { g_visits.push_back({d.index, x.id, y.id}); }
std::ostream& operator<<(std::ostream& o, const t_visit& v) { return o << "[" << v.e << " " << v.x << "·" << v.y << "]"; }

struct t_recorder {
  std::vector<t_slot> dest;
  explicit t_recorder(int n) {
    for (int i = 0; i < n; ++i) dest.push_back({i});
    g_visits.clear();
  }
  void run(const std::vector<t_op>& x, int xcompact, const void* xi, const std::vector<t_op>& y, int ycompact,
           const void* yi, const HMulTable& t, int exch) {
    void* d = dest.data();
    zlk_Hcoef_hdalmul2bloc<t_op*, t_op*, t_slot*>(&d, (int)dest.size(), nullptr, x.data(), (int)x.size(), xi,
                                                  xcompact, y.data(), (int)y.size(), yi, ycompact, &t, exch);
  }
};

// The rows follow the dispatch's first operand: with the operands exchanged,
// the kernel's second operand; its element is still the second factor.
TEST(Hmul2blocKernel, VisitsFollowTheRowsOfTheDispatchsFirstOperand) {
  const t_hcoef_table t(6, 6, 0, [](int r, int c) { return r * 100 + c; });
  const std::vector<t_op> x{{0}, {1}}, y{{10}, {11}};
  const uint32_t xpos[] = {5, 2, 6};  // INDICE, sentinel last
  const uint16_t ypos[] = {0, 3, 6};  // SHORTINDICE
  t_recorder rec(600);
  rec.run(x, eBHTypeCompact_INDICE, xpos, y, eBHTypeCompact_SHORTINDICE, ypos, t.t, 1);
  EXPECT_EQ(g_visits, (std::vector<t_visit>{{5, 0, 10}, {2, 1, 10}, {305, 0, 11}, {302, 1, 11}}));
  g_visits.clear();
  rec.run(x, eBHTypeCompact_INDICE, xpos, y, eBHTypeCompact_SHORTINDICE, ypos, t.t, 0);
  EXPECT_EQ(g_visits, (std::vector<t_visit>{{500, 0, 10}, {503, 0, 11}, {200, 1, 10}, {203, 1, 11}}));
  // dense with compacted: stored indices give rows, positions give columns
  g_visits.clear();
  rec.run(x, eBHTypeCompact_NO, nullptr, y, eBHTypeCompact_SHORTINDICE, ypos, t.t, 0);
  EXPECT_EQ(g_visits, (std::vector<t_visit>{{0, 0, 10}, {3, 0, 11}, {100, 1, 10}, {103, 1, 11}}));
  g_visits.clear();
  rec.run(x, eBHTypeCompact_INDICE, xpos, y, eBHTypeCompact_NO, nullptr, t.t, 1);
  EXPECT_EQ(g_visits, (std::vector<t_visit>{{5, 0, 10}, {2, 1, 10}, {105, 0, 11}, {102, 1, 11}}));
}

// No pair, no step: an empty operand on either side, every compaction pair,
// both orientations and widths.
TEST(Hmul2blocKernel, AnEmptyOperandChangesNothing) {
  const uint32_t p32[] = {0, 1};
  const uint16_t p16[] = {0, 1};
  const void* index[3] = {nullptr, p16, p32};
  for (uint32_t w : {0u, 1u}) {
    const t_hcoef_table t(2, 2, w, [](int r, int c) { return r * 2 + c; });
    for (int cx = 0; cx < 3; ++cx)
      for (int cy = 0; cy < 3; ++cy)
        for (int exch : {0, 1}) {
          t_recorder rec(4);
          rec.run({}, cx, index[cx], {{1}}, cy, index[cy], t.t, exch);
          rec.run({{1}}, cx, index[cx], {}, cy, index[cy], t.t, exch);
          EXPECT_TRUE(g_visits.empty()) << w << cx << cy << exch;
        }
  }
}

// Entries are read without sign: 40000 of a 16-bit table and 70000 of a 32-bit
// one address those very elements.
TEST(Hmul2blocKernel, EntriesAddressTheirElementsUnsigned) {
  for (auto [w, e] : {std::pair{0u, 40000u}, std::pair{1u, 70000u}}) {
    const t_hcoef_table t(1, 1, w, [e = e](int, int) { return e; });
    std::vector<double> d(70001, 0.0);
    const double x = 2, y = 3;
    void* r = d.data();
    zlk_Hcoef_hdalmul2bloc<double*, double*, double*>(&r, (int)d.size(), nullptr, &x, 1, nullptr, 0, &y, 1, nullptr,
                                                      0, &t.t, 0);
    EXPECT_EQ(d[e], 6.0) << e;
    EXPECT_EQ(std::count(d.begin(), d.end(), 0.0), (long)d.size() - 1) << e;
  }
}

// Two real factors into a complex result touch the real parts only: the
// imaginary parts keep their bits, -0.0 and a NaN payload included.
TEST(Hmul2blocKernel, RealFactorsLeaveImaginaryBits) {
  const t_hcoef_table t(2, 2, 0, [](int r, int c) { return r * 2 + c; });
  const double x[2] = {1.5, -2}, y[2] = {4, HUGE_VAL};
  double nan;
  const uint64_t bits = 0x7ff800000000beefULL;
  memcpy(&nan, &bits, sizeof nan);
  std::vector<complexe> d = {{1, -0.0}, {0, nan}, {0, -0.0}, {0, nan}};
  const std::vector<complexe> before = d;
  void* r = d.data();
  zlk_Hcoef_hdalmul2bloc<double*, double*, complexe*>(&r, 4, nullptr, x, 2, nullptr, 0, y, 2, nullptr, 0, &t.t, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(memcmp(&d[i].im, &before[i].im, sizeof(double)), 0) << i;
  EXPECT_EQ(d[0].re, 7.0);
  EXPECT_EQ(d[1].re, HUGE_VAL);
  EXPECT_EQ(d[2].re, -8.0);
  EXPECT_EQ(d[3].re, -HUGE_VAL);
  // the same with quads into complex quads
  std::vector<zquad> q = {{1, -0.0}, {0, nan}, {0, -0.0}, {0, nan}};
  r = q.data();
  zlk_Hcoef_hdalmul2bloc<double*, double*, zquad*>(&r, 4, nullptr, x, 2, nullptr, 0, y, 2, nullptr, 0, &t.t, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(memcmp(&q[i].im, &before[i].im, sizeof(double)), 0) << i;
}

// A compaction code outside 0..2 or a table width outside 0..1 is a broken
// invariant: internal error before any element is touched.
TEST(Hmul2blocKernel, BrokenCompactionOrWidthIsAnInternalErrorWithNothingWritten) {
  const t_hcoef_table t(2, 2, 0, [](int r, int c) { return r * 2 + c; });
  const std::vector<t_op> x{{0}}, y{{1}};
  t_recorder rec(4);
  t_test_ice e = coef_test_ice([&] { rec.run(x, 3, nullptr, y, 7, nullptr, t.t, 0); });
  EXPECT_EQ(e.n, 1023);
  EXPECT_NE(e.text.find("BOUCLE-HMUL"), std::string::npos) << e.text;
  EXPECT_NE(e.text.find("Type de compactage de bloc inconnu"), std::string::npos) << e.text;
  e = coef_test_ice([&] { rec.run(x, 0, nullptr, y, 3, nullptr, t.t, 1); });
  EXPECT_EQ(e.n, 1023);
  HMulTable bad = t.t;
  bad.width = 2;
  e = coef_test_ice([&] { rec.run(x, 0, nullptr, y, 0, nullptr, bad, 0); });
  EXPECT_EQ(e.n, 1014);
  EXPECT_NE(e.text.find("BOUCLE-HMUL"), std::string::npos) << e.text;
  EXPECT_NE(e.text.find("Valeur impossible de table d'adressage (2)"), std::string::npos) << e.text;
  EXPECT_TRUE(g_visits.empty());
}

// ---- every instance on random blocks against the sums of the pair products ----
typedef std::complex<double> cd;
cd val(const Hcoef& b, int i) {
  const complexe c = hcoef_test_get(b, i);
  return {c.re, c.im};
}
std::vector<int> positions(std::mt19937& g, int compact, int domain) {
  std::vector<int> p;
  for (int i = 0; i < domain; ++i)
    if (compact == 0 || g() % 3 != 0) p.push_back(i);
  return p;
}
// A block of kind k over a degree of `domain` monomials, small integers
// (complex kinds: both parts), compacted as asked.
Hcoef random_block(std::mt19937& g, int k, int compact, int domain) {
  const std::vector<int> pos = positions(g, compact, domain);
  std::vector<t_hcoef_testval> v;
  for (size_t i = 0; i < pos.size(); ++i) v.push_back({(int)(g() % 9) - 4, hcoef_test_iscplx(k) ? (int)(g() % 7) - 3 : 0});
  return hcoef_test_block(k, v, compact, pos, domain);
}
int pos_of(const Hcoef& b, int i) { return b.compact ? hcoef_test_pos(b, i) : i; }

template <class T1, class T2, class R>
void check_instance(std::mt19937& g, int k1, int k2, int kr) {
  for (int cx = 0; cx < 3; ++cx)
    for (int cy = 0; cy < 3; ++cy)
      for (uint32_t w : {0u, 1u})
        for (int exch : {0, 1}) {
          const int dx = 1 + g() % 7, dy = 1 + g() % 7;
          const int rcount = w ? 70001 : 301;
          const int nrows = exch ? dy : dx, ncols = exch ? dx : dy;
          std::vector<uint32_t> entries((size_t)nrows * ncols);
          for (auto& e : entries) e = g() % rcount;
          const t_hcoef_table t(nrows, ncols, w, [&](int r, int c) { return entries[(size_t)r * ncols + c]; });
          Hcoef x = random_block(g, k1, cx, dx), y = random_block(g, k2, cy, dy);
          Hcoef d = Hcoef_cree(rcount, kr, 0);
          std::vector<cd> want(rcount);
          for (int e = 0; e < rcount; e += 1 + (int)(g() % 5000)) {  // some elements start non-zero
            hcoef_test_put(d, e, e % 11, hcoef_test_iscplx(kr) ? -(e % 5) : 0);
            want[e] = val(d, e);
          }
          for (int j = 0; j < x.count; ++j)
            for (int i = 0; i < y.count; ++i) {
              const int px = pos_of(x, j), py = pos_of(y, i);
              want[entries[exch ? (size_t)py * ncols + px : (size_t)px * ncols + py]] += val(x, j) * val(y, i);
            }
          zlk_Hcoef_hdalmul2bloc<T1, T2, R>(&d.data, d.count, &d.kind, x.data, x.count, x.index, x.compact, y.data,
                                            y.count, y.index, y.compact, &t.t, exch);
          int wrong = 0;
          for (int e = 0; e < rcount; ++e) wrong += val(d, e) != want[e];
          EXPECT_EQ(wrong, 0) << k1 << "," << k2 << "," << kr << " compactions " << cx << cy << " width " << w
                              << " exchanged " << exch;
          EXPECT_EQ(d.kind, kr);
          for (Hcoef* b : {&x, &y, &d}) Hcoef_free(b);
        }
}

TEST(Hmul2blocKernel, EveryInstanceAddsEveryPairProduct) {
  hcoef_test_tables();
  t_hcoef_test_cells cells;
  std::mt19937 g(49);
  check_instance<double*, double*, double*>(g, BH_DBL, BH_DBL, BH_DBL);
  check_instance<double*, double*, double*>(g, BH_QUAD, BH_QUAD, BH_QUAD);
  check_instance<complexe*, complexe*, complexe*>(g, BH_ZDBL, BH_ZDBL, BH_ZDBL);
  check_instance<double*, complexe*, complexe*>(g, BH_DBL, BH_ZDBL, BH_ZDBL);
  check_instance<double*, double*, complexe*>(g, BH_DBL, BH_DBL, BH_ZDBL);
  check_instance<zquad*, zquad*, zquad*>(g, BH_ZQUAD, BH_ZQUAD, BH_ZQUAD);
  check_instance<double*, zquad*, zquad*>(g, BH_QUAD, BH_ZQUAD, BH_ZQUAD);
  check_instance<double*, double*, zquad*>(g, BH_QUAD, BH_QUAD, BH_ZQUAD);
  typedef __mpfr_struct(*fr)[1];
  typedef __mpc_struct(*mc)[1];
  check_instance<mc, mc, mc>(g, BH_ZFPMP, BH_ZFPMP, BH_ZFPMP);
  check_instance<fr, mc, mc>(g, BH_FPMP, BH_ZFPMP, BH_ZFPMP);
  check_instance<fr, fr, mc>(g, BH_FPMP, BH_FPMP, BH_ZFPMP);
  check_instance<double*, ratovf*, double*>(g, BH_DBL, BH_RAT, BH_DBL);
  check_instance<ratovf*, ratovf*, ratovf*>(g, BH_RAT, BH_RAT, BH_RAT);
  check_instance<fr, fr, fr>(g, BH_FPMP, BH_FPMP, BH_FPMP);
  check_instance<t_dbiasinterval*, t_dbiasinterval*, t_dbiasinterval*>(g, BH_INTDBL, BH_INTDBL, BH_INTDBL);
  check_instance<t_ldbiasinterval*, t_ldbiasinterval*, t_ldbiasinterval*>(g, BH_INTQUAD, BH_INTQUAD, BH_INTQUAD);
  typedef __mpz_struct(*z)[1];
  check_instance<z, z, z>(g, BH_INTMP, BH_INTMP, BH_INTMP);
  check_instance<double*, z, double*>(g, BH_DBL, BH_INTMP, BH_DBL);
  check_instance<complexe*, z, complexe*>(g, BH_ZDBL, BH_INTMP, BH_ZDBL);
}

// A GMP integer meets a double as the double mpz_get_d gives, truncated toward
// zero: 2^53 + 1 counts as 2^53, 2^53 + 3 as 2^53 + 2.
TEST(Hmul2blocKernel, GmpIntegerFactorsAreTruncatedToDoubles) {
  hcoef_test_tables();
  t_hcoef_test_cells cells;
  const t_hcoef_table t(1, 1, 0, [](int, int) { return 0; });
  for (auto [add, want] : {std::pair{1, 9007199254740992.0}, {3, 9007199254740994.0}}) {
    Hcoef x = hcoef_test_block(BH_DBL, {{1, 0}}), y = hcoef_test_block(BH_INTMP, {{0, 0}});
    __mpz_struct* e = hcoef_elem<__mpz_struct (*)[1]>(y.data, 0);
    mpz_set_ui(e, 1);
    mpz_mul_2exp(e, e, 53);
    mpz_add_ui(e, e, add);
    Hcoef d = Hcoef_cree(1, BH_DBL, 0);
    for (int exch : {0, 1}) {
      static_cast<double*>(d.data)[0] = 0;
      zlk_Hcoef_hdalmul2bloc<double*, __mpz_struct (*)[1], double*>(&d.data, 1, &d.kind, x.data, 1, nullptr, 0,
                                                                     y.data, 1, nullptr, 0, &t.t, exch);
      EXPECT_EQ(static_cast<double*>(d.data)[0], want) << add;
    }
    for (Hcoef* b : {&x, &y, &d}) Hcoef_free(b);
  }
}

}  // namespace

#ifndef NDEBUG
namespace {
// Debug builds check what the drivers guarantee: an entry past the result, a
// position past the table, the result as an operand.
TEST(Hmul2blocKernelDeathTest, DebugBuildsStopOutOfRangeIndicesAndAliasing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const t_hcoef_table t(2, 2, 0, [](int r, int c) { return r * 2 + c; });
  std::vector<double> d(4, 0.0);
  const double x[2] = {1, 2};
  const uint16_t far[] = {5, 6};
  void* r = d.data();
  auto mul = [&](int rcount, const double* a, int na, const void* b, int nb, const void* bi, int bc) {
    zlk_Hcoef_hdalmul2bloc<double*, double*, double*>(&r, rcount, nullptr, a, na, nullptr, 0, b, nb, bi, bc, &t.t, 0);
  };
  EXPECT_DEATH(mul(3, x, 2, x, 2, nullptr, 0), "rcount");
  EXPECT_DEATH(mul(4, x, 2, x, 1, far, 1), "ncols");
  EXPECT_DEATH(mul(4, d.data(), 2, x, 2, nullptr, 0), "x");
}
}  // namespace
#endif
