// Number literals and small constants in every numeric mode whose kind builds
// them without the multiprecision kinds.
#include "coef/coefcree.h"
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <random>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <limits>
#include <memory>
#include <vector>
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coefnum_testing.h"
#include "runtime/standin.h"
#include "runtime/containers/containers.h"

namespace {

coef keep_as_is(coef c) { return c; }

// The literals of the machine kinds as they will be once those kinds register:
// a kind counts as built when its copy entry is filled, so a stand-in fills it.
struct ModeGuard {
  t_test_cctx tc;
  std::vector<std::unique_ptr<t_slot_override<coef (*)(coef)>>> built;
  ModeGuard() {
    // the machine kinds but the double, whose literals need no record
    for (int k = 0; k < ZLK_COEF_NKIND; ++k)
      if (coefkind_ismachine(k) && k != BH_DBL && !coef_kind_isbuilt(k))
        built.push_back(std::make_unique<t_slot_override<coef (*)(coef)>>(g_zlk_coef_vtable[k].copycoef, keep_as_is));
  }
  void set(t_eModeNum m) { tc.ctx.setModenum(m); }
};

template <class T>
T* cellv(const coef& c) { return *reinterpret_cast<T* const*>(c.data); }
const double inf = std::numeric_limits<double>::infinity();

// Frees a literal. The heap cells of these kinds are plain blocks, freed here:
// their kinds' release entries belong to the number layer, which these tests
// may not have registered.
void release(coef& c) {
  // the machine kinds whose constants point to a cell
  bool heapcell = false;
#define ZLK_TEST_HEAPCELL(K, R, Z, E, V) heapcell = heapcell || (c.flag == K && coefkind_ismachine(K) && std::is_pointer_v<V>);
  ZLK_COEF_NUMBERS(ZLK_TEST_HEAPCELL)
#undef ZLK_TEST_HEAPCELL
  if (heapcell) {
    free(cellv<void>(c));
    c.flag = BH_ZERO;
  } else if (c.flag != BH_RAT) {
    annulcoef(&c);
  }
}

TEST(Literals, IntegersPerMode) {
  coefnum_test_tables();
  ModeGuard g;
  for (t_eModeNum m : {NUMDBL, NUMRAT, NUMQUAD, NUMDBLINT, NUMQUADINT}) {
    g.set(m);
    EXPECT_EQ(coef_creenum_init0(0).flag, BH_ZERO) << m;
    EXPECT_EQ(coef_creenumlong_init0(t_cctx::getLocalCctx(), 0).flag, BH_ZERO) << m;
    // the int and the long entries agree
    coef c = coef_creenum_init(-7);
    coef l = coef_creenumlong_init(t_cctx::getLocalCctx(), -7);
    const int want = m == NUMDBL ? BH_DBL : m == NUMRAT ? BH_RAT : m == NUMQUAD ? BH_QUAD
                     : m == NUMDBLINT ? BH_INTDBL : BH_INTQUAD;
    EXPECT_EQ(c.flag, want);
    EXPECT_EQ(l.flag, want);
    EXPECT_EQ(coef2dbl(c), -7.0);
    EXPECT_EQ(coef2dbl(l), -7.0);
    release(c);
    release(l);
  }
  g.set(NUMDBL);
  coef z = coef_creenum_init(0);
  EXPECT_EQ(z.flag, BH_DBL) << "the non-zero form does not test for zero";
  g.set(NUMRAT);
  coef r = coef_creenum_init(5);
  EXPECT_EQ(ratv(r).num, 5);
  EXPECT_EQ(ratv(r).den, 1);
  // 2^53 + 1 is no double: its interval holds it between the two neighbours
  g.set(NUMDBLINT);
  coef big = coef_creenumlong_init(t_cctx::getLocalCctx(), (1LL << 53) + 1);
  ASSERT_EQ(big.flag, BH_INTDBL);
  EXPECT_EQ(cellv<t_dbiasinterval>(big)->inf, 9007199254740992.0);
  EXPECT_EQ(cellv<t_dbiasinterval>(big)->sup, 9007199254740994.0);
  release(big);
}

TEST(Literals, FractionsAreCanonicalAndNeverOverZero) {
  coefnum_test_tables();
  ModeGuard g;
  g.set(NUMRAT);
  struct Case {
    int n, d;
    int64_t num, den;
  } cases[] = {{1, -2, -1, 2}, {6, -4, -3, 2}, {6, 3, 2, 1}, {-2147483647 - 1, -1, 2147483648LL, 1},
               {-2147483647 - 1, -2147483647 - 1, 1, 1}};
  for (const Case& c : cases) {
    coef x = coef_creenumden_init(c.n, c.d);
    ASSERT_EQ(x.flag, BH_RAT) << c.n << "/" << c.d;
    EXPECT_EQ(ratv(x).num, c.num);
    EXPECT_EQ(ratv(x).den, c.den);
  }
  g.set(NUMDBL);
  EXPECT_EQ(dblv(coef_creenumden_init(1, -2)), -0.5);
  g.set(NUMDBLINT);
  coef h = coef_creenumden_init(1, -2);
  EXPECT_EQ(cellv<t_dbiasinterval>(h)->inf, -0.5);
  EXPECT_EQ(cellv<t_dbiasinterval>(h)->sup, -0.5);
  release(h);
  coef t = coef_creenumden_init(1, 3);
  double lo = cellv<t_dbiasinterval>(t)->inf, hi = cellv<t_dbiasinterval>(t)->sup;
  EXPECT_LT(lo, hi);
  EXPECT_EQ(std::nextafter(lo, 1.0), hi) << "one double wide";
  EXPECT_LE(lo * 3, 1.0);
  EXPECT_GE(hi * 3, 1.0);
  release(t);

  // a zero denominator: error 302, except the 0 form in the exact modes
  for (t_eModeNum m : {NUMDBL, NUMRAT, NUMDBLINT}) {
    g.set(m);
    t_test_errors e;
    EXPECT_EQ(coef_creenumden_init(1, 0).flag, BH_ZERO);
    EXPECT_EQ(coef_creenumdencplx_init(1, 1, 1, 0).flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1) << m;
    EXPECT_NE(e.get().find("division par zéro"), std::string::npos);
  }
  g.set(NUMRAT);
  t_test_errors e;
  coef pinf = coef_creenumden_init0(1, 0), nan = coef_creenumden_init0(0, 0);
  EXPECT_EQ(pinf.flag, BH_DBL);
  EXPECT_EQ(dblv(pinf), inf);
  EXPECT_EQ(nan.flag, BH_DBL);
  EXPECT_TRUE(std::isnan(dblv(nan)));
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(Literals, ComplexFractions) {
  coefnum_test_tables();
  ModeGuard g;
  g.set(NUMRAT);
  coef r = coef_creenumdencplx_init(2, -4, 0, 1);
  ASSERT_EQ(r.flag, BH_RAT) << "a zero imaginary part gives the real kind";
  EXPECT_EQ(ratv(r).num, -1);
  EXPECT_EQ(ratv(r).den, 2);
  coef z = coef_creenumdencplx_init(1, 2, 3, 6);
  ASSERT_EQ(z.flag, BH_ZRAT);
  EXPECT_EQ(cellv<zrat>(z)->im.num, 1);
  EXPECT_EQ(cellv<zrat>(z)->im.den, 2);
  release(z);
  // the smallest 64-bit numerator over a negative odd denominator has no
  // machine-rational form: the value goes on as a double
  coef o = coef_creenumdencplx_init(INT64_MIN, -1, 1, 1);
  ASSERT_EQ(o.flag, BH_ZDBL);
  g.set(NUMDBL);
  coef d = coef_creenumdencplx_init(1, 4, -1, 2);
  ASSERT_EQ(d.flag, BH_ZDBL);
  EXPECT_EQ(reinterpret_cast<const complexe*>(d.data)->im, -0.5);
}

TEST(Literals, DoublesAndDecimalTexts) {
  coefnum_test_tables();
  ModeGuard g;
  for (t_eModeNum m : {NUMDBL, NUMRAT}) {
    g.set(m);
    EXPECT_EQ(coef_dbl2coef(0.0).flag, BH_ZERO);
    EXPECT_EQ(coef_dbl2coef(0.25).flag, BH_DBL) << "no conversion to a rational";
    EXPECT_EQ(coef_dbl2coef(NAN).flag, BH_DBL);
    EXPECT_EQ(strreal2coef("0.1").flag, BH_DBL);
    EXPECT_EQ(strreal2coef("0").flag, BH_ZERO);
    coef big = strentierlong2coef("123456789012345678901234567890");
    ASSERT_EQ(big.flag, BH_DBL);
    EXPECT_EQ(dblv(big), 1.2345678901234568e29);
  }
  g.set(NUMQUAD);
  coef q = coef_dbl2coef(0.0);
  ASSERT_EQ(q.flag, BH_QUAD) << "a quad keeps a zero";
  release(q);
  EXPECT_EQ(strreal2coef("0").flag, BH_ZERO);
  g.set(NUMDBLINT);
  EXPECT_EQ(strreal2coef("0").flag, BH_ZERO);
  coef t = strreal2coef("0.1");
  ASSERT_EQ(t.flag, BH_INTDBL);
  double lo = cellv<t_dbiasinterval>(t)->inf, hi = cellv<t_dbiasinterval>(t)->sup;
  EXPECT_TRUE(lo == 0.1 || hi == 0.1);
  EXPECT_EQ(std::nextafter(lo, 1.0), hi) << "the two doubles on either side of 1/10";
  release(t);
  coef exact = strreal2coef("0.5");
  EXPECT_EQ(cellv<t_dbiasinterval>(exact)->inf, 0.5);
  EXPECT_EQ(cellv<t_dbiasinterval>(exact)->sup, 0.5);
  release(exact);
}

TEST(Literals, IntegerTextRange) {
  struct Case {
    const char* text;
    int fits;
    long long v;
  } cases[] = {
      {"9223372036854775807", 1, INT64_MAX}, {"9223372036854775808", 0, INT64_MAX},
      {"-9223372036854775808", 1, INT64_MIN}, {"-9223372036854775809", 0, INT64_MIN},
      {"  42abc", 1, 42},                       {"-17", 1, -17},
  };
  for (const Case& c : cases) {
    long long v = 0;
    EXPECT_EQ(strentier2entier(c.text, &v), c.fits) << c.text;
    EXPECT_EQ(v, c.v) << c.text;
  }
}

// The reader's value and verdict are the C library's for every text: plain
// digits of every length around the 19 that can overflow, leading zeros, and
// texts with signs, spaces or other characters.
TEST(Literals, IntegerTextsReadAsTheLibrary) {
  auto library = [](const std::string& text, long long& v) {
    errno = 0;
    const intmax_t r = strtoimax(text.c_str(), nullptr, 10);
    v = (long long)r;
    return int(!(errno != 0 && (r == INTMAX_MAX || r == INTMAX_MIN)));
  };
  const char extra[] = "0123456789 -+x.";
  for (const unsigned seed : {20270102u, (unsigned)std::random_device{}()}) {
    std::mt19937 g(seed);
    for (int t = 0; t < 20000; ++t) {
      const int len = int(g() % 23);
      std::string text;
      const bool plain = g() % 4 != 0;
      for (int k = 0; k < len; ++k)
        text += plain ? char('0' + g() % 10) : extra[g() % (sizeof extra - 1)];
      if (plain && len && g() % 3 == 0) text[0] = '9';
      long long v = 0, w = 0;
      const int fits = strentier2entier(text.c_str(), &v);
      ASSERT_EQ(fits, library(text, w)) << "seed " << seed << " text \"" << text << "\"";
      ASSERT_EQ(v, w) << "seed " << seed << " text \"" << text << "\"";
    }
  }
}

TEST(Literals, MonomialOfNoVariableIsTheCoefficient) {
  coefnum_test_tables();
  t_test_cctx tc;
  t_basicvector<t_variable*> vars(2);
  t_basicvector<int> exps(2);
  vars[0] = vars[1] = nullptr;
  exps[0] = exps[1] = 0;
  coef c = dblc(3.0);
  coef r = zlk_coef_cree_rec(&tc.ctx, vars, exps, &c);
  EXPECT_EQ(r.flag, BH_DBL);
  EXPECT_EQ(dblv(r), 3.0);
}

}  // namespace

// A mode whose kind is not built makes no value: the literal reports 516 with
// the mode and the kind, and stands for zero, so no value of a missing kind ever
// reaches the kernels of another kind.
TEST(Literals, MissingKindIsARunTimeError) {
  coefnum_test_tables();
  t_test_cctx tc;
  struct {
    t_eModeNum mode;
    int kind;
    std::function<coef()> make;
  } cases[] = {
      {NUMDBL, 3, [] { return coef_creenumcplx_init(nullptr, 0, 1); }},
      {NUMRAT, 7, [] { return coef_creenum_init(2); }},
      {NUMRAT, 7, [] { return coef_creenumden_init(1, 3); }},
      {NUMDBLINT, 11, [] { return coef_creenumlong_init(t_cctx::getLocalCctx(), 2); }},
      {NUMQUADINT, 14, [] { return coef_creenumcplx_init(nullptr, 1, 1); }},
      {NUMQUAD, 9, [] { return coef_dbl2coef(0.5); }},
  };
  for (auto& cs : cases) {
    if (coef_kind_isbuilt(cs.kind)) continue;  // that kind has landed
    tc.ctx.setModenum(cs.mode);
    coef c = coef_test_dbl(1);
    EXPECT_TRUE(raises(516, [&] { c = cs.make(); })) << cs.mode;
    EXPECT_EQ(c.flag, BH_ZERO) << cs.mode;
    EXPECT_NE(last_error_text().find("(" + std::to_string(cs.kind) + ")"), std::string::npos) << last_error_text();
  }
  tc.ctx.setModenum(NUMDBL);
}
