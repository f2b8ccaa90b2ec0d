// Conversions of the numeric polynomials: into the number kind of a numeric
// mode (the whole kind-by-mode grid, in place and as a copy, values compared
// with the source's), between the dense and the sparse form, and the
// representation-mode slot.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <map>
#include <random>
#include <tuple>
#include <vector>
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/machine_testing.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_testing.h"
#include "runtime/standin.h"
#include "series/poly_testing.h"


namespace {

void tables() {
    poly_test_tables();
    polp_test_tables();
  number_test_tables();
}

class PolrConvert : public PolrTest {
 protected:
  PolrConvert() { tables(); }
  ~PolrConvert() override {
    ctx.setModenumPrec(64);
    ctx.setMode(2);
  }
};

// ---- values as (real, imaginary) doubles, whatever the number type ----
std::complex<double> reim(const double& v) { return {v, 0}; }
std::complex<double> reim(const complexe& v) { return {v.re, v.im}; }
std::complex<double> reim(const zquad& v) { return {v.re, v.im}; }
std::complex<double> reim(const t_dbiasinterval& v) { return {(v.inf + v.sup) / 2, 0}; }
std::complex<double> reim(const __mpz_struct* v) { return {mpz_get_d(v), 0}; }
std::complex<double> reim(const __mpq_struct* v) { return {mpq_get_d(v), 0}; }
std::complex<double> reim(const __mpfr_struct* v) { return {mpfr_get_d(v, MPFR_RNDN), 0}; }
std::complex<double> reim(const __mpc_struct* v) {
  return {mpfr_get_d(mpc_realref(v), MPFR_RNDN), mpfr_get_d(mpc_imagref(v), MPFR_RNDN)};
}
std::complex<double> reim(const t_zintmp& v) { return {mpz_get_d(v.re), mpz_get_d(v.im)}; }
std::complex<double> reim(const t_zratmp& v) { return {mpq_get_d(v.re), mpq_get_d(v.im)}; }

// ---- a number of each type from small integers: n/3 + (m/3)i where the type
// allows, n + mi for the integers, [n/3, n/3 + 1] for intervals ----
void setnum(double& c, int n, int) { c = n / 3.0; }
void setnum(complexe& c, int n, int m) { c = {n / 3.0, m / 3.0}; }
void setnum(zquad& c, int n, int m) { c = {n / 3.0, m / 3.0}; }
void setnum(t_dbiasinterval& c, int n, int) { c = {n / 3.0, n / 3.0 + 1}; }
void setnum(__mpz_struct (&c)[1], int n, int) { mpz_init_set_si(c, n); }
void setnum(__mpq_struct (&c)[1], int n, int) {
  mpq_init(c);
  mpq_set_si(c, n, 3);
  mpq_canonicalize(c);
}
void setnum(__mpfr_struct (&c)[1], int n, int) {
  mpfr_init2(c, 90);
  mpfr_set_si(c, n, MPFR_RNDN);
  mpfr_div_ui(c, c, 3, MPFR_RNDN);
}
void setnum(__mpc_struct (&c)[1], int n, int m) {
  mpc_init2(c, 90);
  mpc_set_si_si(c, n, m, MPC_RNDNN);
  mpc_div_ui(c, c, 3, MPC_RNDNN);
}
void setnum(t_zintmp& c, int n, int m) {
  mpz_init_set_si(c.re, n);
  mpz_init_set_si(c.im, m);
}
void setnum(t_zratmp& c, int n, int m) {
  setnum(c.re, n, 0);
  setnum(c.im, m, 0);
}

// The terms of a cell of any numeric polynomial kind, a number or zero.
typedef std::vector<std::pair<int, std::complex<double>>> t_terms;
template <class P>
t_terms terms_of(const coef& c) {
  t_terms r;
  for (auto it = coef2type<P>(c).getiter(); it.end(); it.next()) r.push_back({it.getdegree(), reim(*it.getcoef())});
  return r;
}
template <class P>
void drop_as(coef& c) {
  polr_deletecoef<P>(&c);
}

// Per kind: its class's readers and release, and a builder of the polynomial
// (n + (n+1)i)/3 * x^n for n = 1, 2, 4 (no demotion, never constant).
struct t_kind {
  t_terms (*terms)(const coef&);
  void (*drop)(coef&);
  coef (*make)(t_variable*);
};
template <class P>
coef make_of(t_variable* x) {
  P p;
  if constexpr (requires { p.getarray(); }) {
    p.init_set(x, 1, 4);
    for (int d = 1; d <= 4; ++d) setnum(*p.getcoef(d), d == 3 ? 0 : d, d == 3 ? 0 : d + 1);
  } else {
    p.init_set(x, 4, 3);
    typename P::node_t* last = nullptr;
    for (int d : {1, 2, 4}) {
      last = p.insertnext(d, last);
      setnum(last->c, d, d + 1);
    }
  }
  return move2coef(p);
}
template <class P>
constexpr t_kind kind_of() {
  return {&terms_of<P>, &drop_as<P>, &make_of<P>};
}
const std::map<int, t_kind>& kinds() {
  static const std::map<int, t_kind> m = {
      {25, kind_of<t_polrddbl>()},    {26, kind_of<t_polrdzdbl>()},  {27, kind_of<t_polrdintmp>()},
      {28, kind_of<t_polrdzintmp>()}, {29, kind_of<t_polrdzratmp>()}, {30, kind_of<t_polrdfpmp>()},
      {31, kind_of<t_polrdzfpmp>()},  {32, kind_of<t_polrdquad>()},  {33, kind_of<t_polrdzquad>()},
      {34, kind_of<t_polrdratmp>()},  {54, kind_of<t_polrdintdbl>()}, {35, kind_of<t_polrsdbl>()},
      {36, kind_of<t_polrszdbl>()},   {37, kind_of<t_polrsintmp>()}, {38, kind_of<t_polrszintmp>()},
      {39, kind_of<t_polrsratmp>()},  {40, kind_of<t_polrszratmp>()}, {41, kind_of<t_polrsfpmp>()},
      {42, kind_of<t_polrszfpmp>()},  {43, kind_of<t_polrsquad>()},  {44, kind_of<t_polrszquad>()},
      {45, kind_of<t_polrsintdbl>()},
  };
  return m;
}
t_terms terms(const coef& c) { return kinds().at((int)c.flag).terms(c); }

// The kind each kind becomes under NUMDBL, NUMRAT, NUMRATMP, NUMQUAD,
// NUMFPMP, NUMDBLINT, NUMQUADINT and the modular mode; S unchanged, R refused
// (the table's default, run-time error 516).
constexpr int S = -1, R = 0;
const std::map<int, std::vector<int>> kGrid = {
    {25, {S, S, S, 32, 30, 54, R, R}},  {26, {S, S, S, 33, 31, R, R, R}},   {27, {25, 25, S, 32, 30, 54, R, R}},
    {28, {26, 26, S, 33, 31, R, R, R}}, {29, {26, 26, S, 33, 31, R, R, R}}, {30, {25, 25, 25, 32, S, 54, R, R}},
    {31, {26, 26, 26, 33, S, R, R, R}}, {32, {25, 25, 25, S, 30, 54, R, R}}, {33, {26, 26, 26, S, 31, R, R, R}},
    {34, {25, 25, S, 32, 30, 54, R, R}}, {54, {25, 25, 25, R, 30, S, R, R}}, {35, {S, S, S, 43, 41, 45, R, R}},
    {36, {S, S, S, R, 42, R, R, R}},    {37, {35, 35, S, 43, 41, 45, R, R}}, {38, {36, 36, S, 44, 42, R, R, R}},
    {39, {35, 35, S, 43, 41, 45, R, R}}, {40, {36, 36, S, 44, 42, R, R, R}}, {41, {35, 35, 35, 43, S, 45, R, R}},
    {42, {36, 36, 36, 44, S, R, R, R}}, {43, {35, 35, 35, S, 41, 45, R, R}}, {44, {36, 36, 36, S, 42, R, R, R}},
    {45, {35, 35, 35, R, 41, S, R, R}},
};

// c made at bits bits holding n/d, rounded to nearest.
void init_ratio(mpfr_ptr c, mpfr_prec_t bits, unsigned long n, unsigned long d) {
  mpfr_init2(c, bits);
  mpfr_set_ui(c, n, MPFR_RNDN);
  mpfr_div_ui(c, c, d, MPFR_RNDN);
}

bool near(const t_terms& a, const t_terms& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first || std::abs(a[i].second - b[i].second) > 1e-15 * (1 + std::abs(b[i].second)))
      return false;
  return true;
}

// Every cell of the grid, through the in-place and the copying slot: the
// stated kind, the same degrees and values (within a double's rounding), the
// copy's source unchanged; a refused cell reports 516 and keeps the value.
TEST_F(PolrConvert, EveryCellOfTheKindByModeGrid) {
  for (auto& [kind, row] : kGrid)
    for (int mode = 0; mode < 8; ++mode) {
      const t_kind& k = kinds().at(kind);
      coef src = k.make(x);
      ASSERT_EQ((int)src.flag, kind);
      const t_terms want = k.terms(src);
      t_polr_modenum_slots slots;
      const bool has = polr_convertmodenum_slots(kind, mode, slots);
      ASSERT_EQ(has, row[mode] != R) << kind << " mode " << mode;
      if (!has) {
        coef c = src;
        EXPECT_TRUE(raises(516, [&, kind = kind] { g_zlk_coef_vtable[kind].convertmodenum[mode](&c); })) << kind << " " << mode;
        EXPECT_EQ(c.flag, src.flag);
        coef r = src;
        EXPECT_TRUE(raises(516, [&, kind = kind] { r = g_zlk_coef_vtable[kind].convertmodenumcopy[mode](src); }));
        EXPECT_EQ(r.flag, BH_ZERO);
        k.drop(src);
        continue;
      }
      const int to = row[mode] == S ? kind : row[mode];
      coef copy = slots.copy(src);
      EXPECT_EQ((int)copy.flag, to) << kind << " mode " << mode;
      EXPECT_EQ((int)src.flag, kind);
      EXPECT_EQ(k.terms(src), want);
      if ((int)copy.flag == to) {
        EXPECT_TRUE(near(terms(copy), want)) << kind << " mode " << mode;
        if (row[mode] == S) {
          EXPECT_NE(memcmp(copy.data, src.data, 16), 0);  // its own storage
        }
        kinds().at(to).drop(copy);
      }
      slots.inplace(&src);
      EXPECT_EQ((int)src.flag, to) << kind << " mode " << mode;
      if ((int)src.flag == to) {
        EXPECT_TRUE(near(terms(src), want)) << kind << " mode " << mode;
        kinds().at(to).drop(src);
      }
    }
}

TEST_F(PolrConvert, NumbersFollowTheModesRules) {
  // NUMDBL: GMP integers truncate toward zero, zero cells stay
  t_polrdintmp g;
  g.init_set(x, 0, 2);
  mpz_init_set_ui(*g.getcoef(0), 3);
  mpz_init(*g.getcoef(1));
  mpz_init_set_ui(*g.getcoef(2), 1);
  mpz_mul_2exp(*g.getcoef(2), *g.getcoef(2), 53);
  mpz_add_ui(*g.getcoef(2), *g.getcoef(2), 1);
  t_polrddbl d;
  polrdimm_convertmodenum(d, g);
  EXPECT_EQ(d.getdegreemin(), 0);
  EXPECT_EQ(d.getdegreemax(), 2);
  EXPECT_EQ(*d.getcoef(0), 3.0);
  EXPECT_EQ(*d.getcoef(1), 0.0);
  EXPECT_EQ(*d.getcoef(2), 9007199254740992.0);
  clear(d);

  // NUMDBLINT: integers enclosed, exactly or by the neighbours of the double
  struct IntCase {
    const char* digits;
    double inf, sup;
  } ints[] = {
      {"5", 5, 5},
      {"9007199254740993", 9007199254740992.0, 9007199254740994.0},  // 2^53 + 1
      {"-9007199254740993", -9007199254740994.0, -9007199254740992.0},
      {"1180591620717411303425", std::nextafter(1180591620717411303424.0, 0.0),
       std::nextafter(1180591620717411303424.0, INFINITY)},  // 2^70 + 1
  };
  for (const IntCase& c : ints) {
    mpz_set_str(*g.getcoef(1), c.digits, 10);
    t_polrdintdbl i;
    polrdimm_convertmodenum(i, g);
    EXPECT_EQ(i.getcoef(1)->inf, c.inf) << c.digits;
    EXPECT_EQ(i.getcoef(1)->sup, c.sup) << c.digits;
    clear(i);
  }
  clear(g);

  // rationals: [q, q] when q is a double, else the doubles around it
  t_polrsratmp q;
  q.init_set(x, 3, 2);
  auto* n1 = q.insertnext(1, nullptr);
  mpq_init(n1->c);
  mpq_set_si(n1->c, -1, 2);
  auto* n3 = q.insertnext(3, n1);
  mpq_init(n3->c);
  mpq_set_si(n3->c, 1, 3);
  t_polrsintdbl qi;
  polrdimm_convertmodenum(qi, q);
  EXPECT_EQ(qi.getcoefcheck(1)->inf, -0.5);
  EXPECT_EQ(qi.getcoefcheck(1)->sup, -0.5);
  const t_dbiasinterval third = *qi.getcoefcheck(3);
  EXPECT_EQ(third.sup, std::nextafter(third.inf, INFINITY));
  mpq_t lo, hi;
  mpq_init(lo);
  mpq_init(hi);
  mpq_set_d(lo, third.inf);
  mpq_set_d(hi, third.sup);
  EXPECT_LT(mpq_cmp(lo, n3->c), 0);
  EXPECT_LT(mpq_cmp(n3->c, hi), 0);
  mpq_clear(lo);
  mpq_clear(hi);
  clear(qi), clear(q);

  // MPFR: below the least double gives a zero that stays; not a double gives
  // an interval one unit wide; a new MPFR takes the context's precision
  ctx.setModenumPrec(60);
  const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
  ASSERT_GT(prec, 190);
  t_polrsfpmp f;
  f.init_set(x, 2, 2);
  auto* a = f.insertnext(0, nullptr);
  mpfr_init2(a->c, 300);
  mpfr_set_ui_2exp(a->c, 1, -1100, MPFR_RNDN);
  auto* b = f.insertnext(2, a);
  init_ratio(b->c, 300, 1, 3);
  t_polrsdbl fd;
  polrdimm_convertmodenum(fd, f);
  EXPECT_EQ(fd.getlen(), 2);
  EXPECT_EQ(*fd.getcoefcheck(0), 0.0);
  t_polrsintdbl fi;
  polrdimm_convertmodenum(fi, f);
  EXPECT_EQ(fi.getcoefcheck(2)->sup, std::nextafter(fi.getcoefcheck(2)->inf, INFINITY));
  EXPECT_GT(mpfr_cmp_d(b->c, fi.getcoefcheck(2)->inf), 0);
  EXPECT_LT(mpfr_cmp_d(b->c, fi.getcoefcheck(2)->sup), 0);
  t_polrsintmp gi;
  gi.init_set(x, 1, 1);
  mpz_init_set_ui(gi.insertnext(1, nullptr)->c, 7);
  t_polrsfpmp gf;
  polrdimm_convertmodenum(gf, gi);
  EXPECT_EQ(mpfr_get_prec(gf.getrootterm()->c), prec);
  t_polrdzdbl zd;
  zd.init_set(x, 1, 1);
  *zd.getcoef(1) = complexe{0.25, -3};
  t_polrdzfpmp zf;
  polrdimm_convertmodenum(zf, zd);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*zf.getcoef(1))), prec);
  EXPECT_EQ(mpfr_get_prec(mpc_imagref(*zf.getcoef(1))), prec);
  EXPECT_EQ(mpfr_cmp_d(mpc_imagref(*zf.getcoef(1)), -3), 0);
  clear(fd), clear(fi), clear(f), clear(gi), clear(gf), clear(zd), clear(zf);

  // intervals by their midpoints
  t_polrdintdbl iv;
  iv.init_set(x, 1, 1);
  *iv.getcoef(1) = t_dbiasinterval{1, 2};
  t_polrddbl mid;
  polrdimm_convertmodenum(mid, iv);
  EXPECT_EQ(*mid.getcoef(1), 1.5);
  clear(iv), clear(mid);
}

// ---- dense and sparse forms ----
TEST_F(PolrConvert, SparseToDenseFillsTheGaps) {
  t_polrsdbl s;
  s.init_set(x, 99, 2);
  auto* a = s.insertnext(-2, nullptr);
  a->c = 5;
  s.insertnext(3, a)->c = 7;
  t_polrddbl d;
  polrsimm_creutoplein(d, s);
  EXPECT_EQ(d.getdegreemin(), -2);
  EXPECT_EQ(d.getdegreemax(), 3);
  const double want[] = {5, 0, 0, 0, 0, 7};
  for (int k = -2; k <= 3; ++k) EXPECT_EQ(*d.getcoef(k), want[k + 2]) << k;
  EXPECT_EQ(s.getlen(), 2);
  clear(d), clear(s);
}

TEST_F(PolrConvert, DenseToSparseKeepsTheNonZeroCells) {
  t_polrddbl d;
  d.init_set(x, 1, 5);
  *d.getcoef(2) = 4;
  *d.getcoef(5) = 6;
  t_polrsdbl s;
  polrsimm_pleintocreu(s, d);
  EXPECT_EQ(s.gettotalterm(), 2u);
  EXPECT_EQ(s.getdegreemax(), 5);
  ASSERT_EQ(s.getlen(), 2);
  EXPECT_EQ(s.getrootterm()->deg, 2);
  EXPECT_EQ(s.getrootterm()->next->deg, 5);
  clear(s);
  // a NaN is kept; an interval [0, 1] is kept and [0, 0] dropped
  *d.getcoef(3) = NAN;
  polrsimm_pleintocreu(s, d);
  EXPECT_EQ(s.gettotalterm(), 3u);
  EXPECT_TRUE(std::isnan(*s.getcoefcheck(3)));
  clear(s);
  t_polrdintdbl i;
  i.init_set(x, 0, 2);
  *i.getcoef(0) = {0, 1};
  *i.getcoef(2) = {2, 2};
  t_polrsintdbl si;
  polrsimm_pleintocreu(si, i);
  EXPECT_EQ(si.gettotalterm(), 2u);
  EXPECT_NE(si.getcoefcheck(0), nullptr);
  EXPECT_EQ(si.getcoefcheck(1), nullptr);
  clear(i), clear(si);
  // every cell zero: no node, the bound kept, and the zero cell
  for (int k = 1; k <= 5; ++k) *d.getcoef(k) = 0;
  polrsimm_pleintocreu(s, d);
  EXPECT_EQ(s.getrootterm(), nullptr);
  EXPECT_EQ(s.gettotalterm(), 0u);
  EXPECT_EQ(s.getdegreemax(), 5);
  EXPECT_EQ(move2coef(s).flag, BH_ZERO);
  clear(d);
}

// 300-bit terms under a 100-bit context: the dense cells are made at 100 bits
// (rounded), a dense-to-sparse copy keeps each cell's own precision.
TEST_F(PolrConvert, MpfrPrecisionAcrossTheForms) {
  ctx.setModenumPrec(30);
  const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
  ASSERT_LT(prec, 300);
  t_polrsfpmp s;
  s.init_set(x, 4, 2);
  auto* a = s.insertnext(1, nullptr);
  init_ratio(a->c, 300, 1, 3);
  init_ratio(s.insertnext(4, a)->c, 300, 2, 1);
  t_polrdfpmp d;
  polrsimm_creutoplein(d, s);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(mpfr_get_prec(*d.getcoef(k)), prec) << k;
  mpfr_t third;
  init_ratio(third, prec, 1, 3);
  EXPECT_EQ(mpfr_cmp(*d.getcoef(1), third), 0);  // rounded to nearest
  mpfr_clear(third);
  t_polrsfpmp back;
  polrsimm_pleintocreu(back, d);
  EXPECT_EQ(mpfr_get_prec(back.getrootterm()->c), prec);
  clear(back);
  mpfr_set_prec(*d.getcoef(1), 300);
  mpfr_set_ui(*d.getcoef(1), 5, MPFR_RNDN);
  polrsimm_pleintocreu(back, d);
  EXPECT_EQ(mpfr_get_prec(back.getrootterm()->c), 300);
  clear(back), clear(d), clear(s);
}

// Random GMP polynomials: sparse to dense and back gives the same terms, and
// dense to sparse and back the same cells between the first and the last
// non-zero one; the forms match a map of degree to value.
TEST_F(PolrConvert, RandomTripsBetweenTheForms) {
  std::mt19937 rng(29);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 200; ++round) {
    std::map<int, long> m;
    const int lo = pick(-6, 3), n = pick(1, 8);
    t_polrdratmp d;
    d.init_set(x, lo, lo + n - 1);
    for (int k = 0; k < n; ++k) {
      long v = pick(0, 2) ? pick(-50, 50) : 0;
      if ((k == 0 || k == n - 1) && v == 0) v = 11;
      mpq_init(*d.getcoef(lo + k));
      mpq_set_si(*d.getcoef(lo + k), v, (unsigned long)pick(1, 4));
      mpq_canonicalize(*d.getcoef(lo + k));
      if (v) m[lo + k] = v;
    }
    t_polrsratmp s;
    polrsimm_pleintocreu(s, d);
    ASSERT_EQ(s.gettotalterm(), (uint32_t)m.size());
    ASSERT_EQ(s.getlen(), (int)m.size());
    auto it = m.begin();
    for (auto t = s.getiter(); t.end(); t.next(), ++it) {
      ASSERT_EQ(t.getdegree(), it->first);
      ASSERT_TRUE(mpq_equal(*t.getcoef(), *d.getcoef(it->first)));
    }
    t_polrdratmp back;
    polrsimm_creutoplein(back, s);
    ASSERT_EQ(back.getdegreemin(), d.getdegreemin());
    ASSERT_EQ(back.getdegreemax(), d.getdegreemax());
    for (int k = lo; k < lo + n; ++k) ASSERT_TRUE(mpq_equal(*back.getcoef(k), *d.getcoef(k))) << round;
    clear(back), clear(s), clear(d);
  }
}

// The copy slots into the other form: numeric polynomials in POLPV and POLYV,
// series polynomials in the other modes; the source cell is not changed.
TEST_F(PolrConvert, CopySlotsFollowTheRepresentationMode) {
  t_polrsdbl s;
  s.init_set(x, 4, 2);
  auto* a = s.insertnext(1, nullptr);
  a->c = 2;
  s.insertnext(4, a)->c = 3;
  coef sc = move2coef(s);
  t_polrddbl d;
  d.init_set(x, 0, 2);
  *d.getcoef(0) = 1;
  *d.getcoef(2) = 5;
  coef dc = move2coef(d);
  const std::tuple<int, eBHTypeCoef, eBHTypeCoef> modes[] = {
      {5, BH_POLRDDBL, BH_POLRSDBL}, {6, BH_POLRDDBL, BH_POLRSDBL}, {2, BH_POLP, BH_POLY}, {3, BH_POLP, BH_POLY}};
  for (auto [mode, dense, sparse] : modes) {
    ctx.setMode(mode);
    coef todense = polrsimm_creutoplein_coef<t_polrsdbl, t_polrddbl>(sc);
    coef tosparse = polrsimm_pleintocreu_coef<t_polrddbl, t_polrsdbl>(dc);
    ASSERT_EQ(todense.flag, dense) << mode;
    ASSERT_EQ(tosparse.flag, sparse) << mode;
    EXPECT_EQ(sc.flag, BH_POLRSDBL);
    EXPECT_EQ(dc.flag, BH_POLRDDBL);
    if (dense == BH_POLRDDBL) {
      EXPECT_EQ(terms(todense), (t_terms{{1, 2}, {2, 0}, {3, 0}, {4, 3}}));
      EXPECT_EQ(terms(sc), (t_terms{{1, 2}, {4, 3}}));
      EXPECT_EQ(terms(tosparse), (t_terms{{0, 1}, {2, 5}}));
      polr_deletecoef<t_polrddbl>(&todense);
      polr_deletecoef<t_polrsdbl>(&tosparse);
    } else {
      EXPECT_EQ(coef2polp(todense).degreemin, 1);
      EXPECT_EQ(coef2polp(todense).degreemax, 4);
      EXPECT_EQ(coef2poly(tosparse).getlen(), 2);
      annulcoef(&todense);
      annulcoef(&tosparse);
    }
  }
  polr_deletecoef<t_polrsdbl>(&sc);
  polr_deletecoef<t_polrddbl>(&dc);
}

// The representation-mode slot of a dense double polynomial: left alone in
// the dense modes; in POLYV the cell becomes sparse through the kind's copy
// slot into the sparse form and the keep flag 0.
TEST_F(PolrConvert, ModeConvertSwitchesTheForm) {
  t_polrddbl d;
  d.init_set(x, 1, 3);
  *d.getcoef(1) = 1;
  *d.getcoef(3) = 2;
  for (int mode : {3, 4, 5}) {
    coef c = copy2coef(d);
    const coef before = c;
    int keep = 1;
    polrdimm_modeconvert_coef(&c, keep, mode);
    EXPECT_EQ(keep, 1);
    EXPECT_EQ(memcmp(&c, &before, sizeof c), 0);
    polr_deletecoef<t_polrddbl>(&c);
  }
  t_coef_vtable& r = g_zlk_coef_vtable[BH_POLRDDBL];
  const auto oldslot = r.pleintocreu;
  const auto olddelete = r.deletecoef;
  r.pleintocreu = &polrsimm_pleintocreu_coef<t_polrddbl, t_polrsdbl>;
  r.deletecoef = &polr_deletecoef<t_polrddbl>;
  ctx.setMode(6);
  for (int keep0 : {1, 0}) {
    coef c = copy2coef(d);
    const coef held = c;
    int keep = keep0;
    polrdimm_modeconvert_coef(&c, keep, 6);
    EXPECT_EQ(keep, 0);
    ASSERT_EQ(c.flag, BH_POLRSDBL);
    EXPECT_EQ(terms(c), (t_terms{{1, 1}, {3, 2}}));
    polr_deletecoef<t_polrsdbl>(&c);
    if (keep0) {
      coef h = held;  // left to its owner
      polr_deletecoef<t_polrddbl>(&h);
    }
  }
  r.pleintocreu = oldslot;
  r.deletecoef = olddelete;
  clear(d);
}

}  // namespace
