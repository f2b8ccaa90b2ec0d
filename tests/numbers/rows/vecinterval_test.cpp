// The array loops of the exact and interval kinds: the schoolbook row product of
// every GMP kind and of double intervals on a small table and, for the pointer
// forms, against the flat form on random arrays; the interval conversions and
// the position of the largest magnitude.
#include "numbers/rows/vecinterval.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <utility>
#include <vector>
#include "numbers/intlib/bias.h"
#include "numbers/rows/mp_vfmacc.h"

namespace {

using MZ = __mpz_struct[1];
using MQ = __mpq_struct[1];

// Each GMP value type set from and read as a Gaussian integer (re, im).
void init(MZ& x, long re, long) { mpz_init_set_si(x, re); }
void init(MQ& x, long re, long) { mpq_init(x), mpq_set_si(x, re, 1); }
void init(t_zintmp& x, long re, long im) { mpz_init_set_si(x.re, re), mpz_init_set_si(x.im, im); }
void init(t_zratmp& x, long re, long im) {
  mpq_init(x.re), mpq_init(x.im), mpq_set_si(x.re, re, 1), mpq_set_si(x.im, im, 1);
}
std::pair<long, long> get(const MZ& x) { return {mpz_get_si(x), 0}; }
std::pair<long, long> get(const MQ& x) { return {mpz_get_si(mpq_numref(x)), 0}; }
std::pair<long, long> get(const t_zintmp& x) { return {mpz_get_si(x.re), mpz_get_si(x.im)}; }
std::pair<long, long> get(const t_zratmp& x) { return {mpz_get_si(mpq_numref(x.re)), mpz_get_si(mpq_numref(x.im))}; }
constexpr bool cplx(const MZ*) { return false; }
constexpr bool cplx(const MQ*) { return false; }
constexpr bool cplx(const t_zintmp*) { return true; }
constexpr bool cplx(const t_zratmp*) { return true; }

template <class T>
struct t_arr {
  std::vector<T> v;
  explicit t_arr(const std::vector<std::pair<long, long>>& x) : v(x.size()) {
    for (size_t i = 0; i < x.size(); ++i) init(v[i], x[i].first, x[i].second);
  }
  ~t_arr() {
    for (auto& x : v) clear(x);
  }
  std::vector<std::pair<long, long>> values() const {
    std::vector<std::pair<long, long>> r;
    for (const auto& x : v) r.push_back(get(x));
    return r;
  }
  std::vector<T*> ptrs() {
    std::vector<T*> p;
    for (auto& x : v) p.push_back(&x);
    return p;
  }
};

template <class T>
void unit_row() {
  using P = std::pair<long, long>;
  t_arr<T> r({{1, 0}, {1, 0}, {1, 0}, {1, 0}}), a({{1, 0}, {2, 0}}), b({{1, 0}, {1, 0}, {1, 0}});
  vfmaccnotr(r.v.data(), a.v.data(), 2, b.v.data(), 3);
  EXPECT_EQ(r.values(), (std::vector<P>{{2, 0}, {4, 0}, {4, 0}, {3, 0}}));
}

template <class T>
void pointer_matches_flat(std::mt19937& g) {
  std::uniform_int_distribution<long> val(-9, 9);
  std::uniform_int_distribution<int> len(1, 7);
  const bool c = cplx((const T*)nullptr);
  auto draw = [&](int n) {
    std::vector<std::pair<long, long>> v;
    for (int i = 0; i < n; ++i) v.push_back({val(g), c ? val(g) : 0});
    return v;
  };
  for (int round = 0; round < 20; ++round) {
    const int na = len(g), nb = len(g);
    const auto va = draw(na), vb = draw(nb), vr = draw(na + nb - 1);
    t_arr<T> a(va), b(vb), flat(vr), viaptr(vr);
    vfmaccnotr(flat.v.data(), a.v.data(), na, b.v.data(), nb);
    auto pr = viaptr.ptrs(), pa = a.ptrs(), pb = b.ptrs();
    std::vector<const T*> ca(pa.begin(), pa.end()), cb(pb.begin(), pb.end());
    pvfmaccnotr(pr.data(), ca.data(), na, cb.data(), nb);
    EXPECT_EQ(viaptr.values(), flat.values()) << "na " << na << " nb " << nb;
  }
}

TEST(VecIntervalTest, RowProductsOfEveryExactKind) {
  unit_row<MZ>();
  unit_row<MQ>();
  unit_row<t_zintmp>();
  unit_row<t_zratmp>();
  t_dbiasinterval r[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, a[2] = {{1, 1}, {2, 2}}, b[3] = {{1, 1}, {1, 1}, {1, 1}};
  vfmaccnotr(r, a, 2, b, 3);
  const double want[] = {2, 4, 4, 3};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r[i].inf == want[i] && r[i].sup == want[i]) << i;

  std::mt19937 g(80);
  pointer_matches_flat<MZ>(g);
  pointer_matches_flat<MQ>(g);
  pointer_matches_flat<t_zintmp>(g);
  pointer_matches_flat<t_zratmp>(g);
}

// Every cell of the interval row product encloses the exact product sum of any
// point of the operands: each operand read at a bound or at its midpoint, the
// sum computed in GMP rationals of the bounds.
TEST(VecIntervalTest, RowProductEnclosesEveryExactSum) {
  dBiasInit();
  std::mt19937 g(80);
  std::uniform_real_distribution<double> val(-10, 10), width(0, 1e-3);
  std::uniform_int_distribution<int> len(1, 6), pick(0, 2);
  auto draw = [&](int n) {
    std::vector<t_dbiasinterval> v(n);
    for (auto& x : v) {
      x.inf = val(g);
      x.sup = x.inf + width(g);
    }
    return v;
  };
  // a point of x: its lower bound, its upper bound or its midpoint
  auto point = [&](mpq_t q, const t_dbiasinterval& x, int which) {
    mpq_t t;
    mpq_init(t);
    mpq_set_d(q, which == 1 ? x.sup : x.inf);
    if (which == 2) {
      mpq_set_d(t, x.sup);
      mpq_add(q, q, t);
      mpq_div_2exp(q, q, 1);
    }
    mpq_clear(t);
  };
  for (int round = 0; round < 200; ++round) {
    const int na = len(g), nb = len(g);
    const auto a = draw(na), b = draw(nb), r0 = draw(na + nb - 1);
    auto r = r0;
    vfmaccnotr(r.data(), a.data(), na, b.data(), nb);
    std::vector<int> wa(na), wb(nb), wr(na + nb - 1);
    for (int& w : wa) w = pick(g);
    for (int& w : wb) w = pick(g);
    for (int& w : wr) w = pick(g);
    mpq_t exact, x, y, lo, hi;
    mpq_inits(exact, x, y, lo, hi, nullptr);
    for (int k = 0; k < na + nb - 1; ++k) {
      point(exact, r0[k], wr[k]);
      for (int i = 0; i < na; ++i) {
        const int j = k - i;
        if (j < 0 || j >= nb) continue;
        point(x, a[i], wa[i]);
        point(y, b[j], wb[j]);
        mpq_mul(x, x, y);
        mpq_add(exact, exact, x);
      }
      mpq_set_d(lo, r[k].inf);
      mpq_set_d(hi, r[k].sup);
      EXPECT_LE(mpq_cmp(lo, exact), 0) << "round " << round << " cell " << k;
      EXPECT_GE(mpq_cmp(hi, exact), 0) << "round " << round << " cell " << k;
    }
    mpq_clears(exact, x, y, lo, hi, nullptr);
  }
}

TEST(VecIntervalTest, LargestMagnitudeTakesTheFirst) {
  struct Case {
    std::vector<t_dbiasinterval> x;
    int want;
  } const cases[] = {
      {{{-5, 1}, {2, 3}}, 0},
      {{{2, 3}}, 0},
      {{{1, 2}, {-3, -1}, {0, 3}}, 1},
      {{{0, 1}, {-4, 0}, {4, 4}}, 1},
      {{}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vintdbl_imax(c.x.data(), (int)c.x.size()), c.want);
    std::vector<t_ldbiasinterval> q(c.x.size());
    vintdbl2vintquad(q.data(), c.x.data(), (int)c.x.size());
    EXPECT_EQ(vintquad_imax(q.data(), (int)q.size()), c.want);
  }
}

TEST(VecIntervalTest, ConversionsEncloseTheirSources) {
  dBiasInit();
  ldBiasInit();
  const double d[] = {0.1, -3.0, 1e300};
  t_dbiasinterval r[3];
  vquad2vintdbl(r, d, 3);
  t_ldbiasinterval q[3];
  vdbl2vintquad(q, d, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(r[i].inf == d[i] && r[i].sup == d[i]) << i;
    EXPECT_TRUE(q[i].inf == d[i] && q[i].sup == d[i]) << i;
  }
  double mid[3];
  vintdbl2vquad(mid, r, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mid[i], d[i]);
  const t_ldbiasinterval wide[] = {{1, 3}};
  vintquad2vdbl(mid, wide, 1);
  EXPECT_EQ(mid[0], 2.0);

  // 1/3 lies strictly between two neighbouring doubles
  const rationnel third[] = {{1, 3}};
  const ratovf thirdovf[] = {{1, 3}};
  t_dbiasinterval a[1], b[1];
  vrat2vintdbl(a, third, 1);
  vrat2vintdbl(b, thirdovf, 1);
  t_ldbiasinterval c[1];
  vrat2vintquad(c, third, 1);
  for (const t_dbiasinterval& x : {a[0], b[0], t_dbiasinterval{c[0].inf, c[0].sup}}) {
    EXPECT_EQ(std::nextafter(x.inf, 1.0), x.sup);
    mpq_t lo, hi, t;
    mpq_inits(lo, hi, t, nullptr);
    mpq_set_d(lo, x.inf), mpq_set_d(hi, x.sup), mpq_set_si(t, 1, 3);
    EXPECT_LT(mpq_cmp(lo, t), 0);
    EXPECT_GT(mpq_cmp(hi, t), 0);
    mpq_clears(lo, hi, t, nullptr);
  }
  // a ratovf that holds a double gives its point interval
  ratovf asdbl[1];
  ratovf_setdbl(asdbl[0], 2.5);
  vrat2vintdbl(a, asdbl, 1);
  EXPECT_TRUE(a[0].inf == 2.5 && a[0].sup == 2.5);
}

}  // namespace
