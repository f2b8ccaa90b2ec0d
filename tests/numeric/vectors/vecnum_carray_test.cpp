// Copies between numerical vectors and plain C arrays: the conversion of each
// element kind, the three copy paths agreeing with one another, defined values
// where C leaves the conversion undefined, and the types a kind does not copy.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/standin.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Each test starts from the base class's world, the test tables and a 30-bit MPFR mode. The base
// set-up runs first, and tests with wider values raise the precision before they build their
// vectors.
class VecnumCarray : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
    ctx.setModenumPrec(30);
  }
};

// The caller owns the vector and gives it back with Vdelete. Each value is rounded to its
// element's own precision, so a double survives unchanged only where that precision can hold it.
t_vecnumfpmp* fvec(const std::vector<double>& x) {
  auto* v = new t_vecnumfpmp(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) mpfr_set_d(&v->get(i), x[i], MPFR_RNDN);
  return v;
}
t_vecnumintdbl* ivec(const std::vector<t_dbiasinterval>& x) {
  auto* v = new t_vecnumintdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}
t_vecnumzdbl* zvec(const std::vector<complexe>& x) {
  auto* v = new t_vecnumzdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}
std::vector<int> toint(const t_vecnum* v) {
  std::vector<int> r(v->getSize());
  v->Vcopyto_sint(r.data(), r.size());
  return r;
}

// The same input tells the rules apart: -2.9 truncates to -2 but rounds to -3 as an MPFR number.
// Ties go to the even neighbour, 2.5 to 2 and 3.5 to 4, and [-3, -2] has the midpoint -2.5, which
// truncates to -2.
TEST_F(VecnumCarray, EachKindConvertsByItsOwnRule) {
  // machine numbers and interval midpoints truncate, MPFR numbers round to even
  struct {
    t_vecnum* v;
    std::vector<int> want;
  } const cases[] = {
      {vec({2.9, -2.9}), {2, -2}},
      {vec<t_vecnumquad>({2.9, -2.9, 0.5}), {2, -2, 0}},
      {fvec({2.9, -2.9}), {3, -3}},
      {fvec({2.5, 3.5, -0.5}), {2, 4, 0}},
      {ivec({{1, 2}, {-3, -2}}), {1, -2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toint(c.v), c.want) << c.v->getFlag();
    c.v->Vdelete();
  }
}

TEST_F(VecnumCarray, ComplexColumnsAndPairs) {
  t_vecnumzdbl* z = zvec({{1.5, -2}, {0.25, 7}});
  double d[2] = {0, 0};
  // The arguments after the destination are the element and its column: column 0 is the real part,
  // column 1 the imaginary one.
  z->Vcopytosinglecol_double(&d[0], 0, 0);
  z->Vcopytosinglecol_double(&d[1], 0, 1);
  EXPECT_EQ(d[0], 1.5);
  EXPECT_EQ(d[1], -2);
  short s = 0;
  z->Vcopytosinglecol_sshort(&s, 1, 1);
  EXPECT_EQ(s, 7);
  complexe pair[2];
  z->Vcopyto_doubleComplex(pair, 2);
  EXPECT_EQ(pair[1].re, 0.25);
  EXPECT_EQ(pair[1].im, 7);
  z->Vdelete();

  // a real vector has one column: any column is the element
  t_vecnumdbl* r = vec({4.5});
  r->Vcopytosinglecol_double(&d[0], 0, 1);
  EXPECT_EQ(d[0], 4.5);
  r->Vdelete();

  // MPC parts are each rounded to the nearest double
  ctx.setModenumPrec(60);
  auto* m = new t_vecnumzfpmp(nullptr, 1);
  // 1 + 2^-58 and -(1 + 2^-52 + 2^-54) are exact at 60 bits
  mpfr_set_d(mpc_realref(&m->get(0)), 1, MPFR_RNDN);
  // The small term is added in place because 1 + 2^-58 written as a double would already be 1. It
  // lies far below half a unit in a double's last place, so the copy gives 1.0.
  mpfr_add_d(mpc_realref(&m->get(0)), mpc_realref(&m->get(0)), 0x1p-58, MPFR_RNDN);
  mpfr_set_d(mpc_imagref(&m->get(0)), -(1 + 0x1p-52), MPFR_RNDN);
  // Doubles just above 1 are 2^-52 apart, so the extra 2^-54 is a quarter step and rounding to
  // nearest drops it.
  mpfr_sub_d(mpc_imagref(&m->get(0)), mpc_imagref(&m->get(0)), 0x1p-54, MPFR_RNDN);
  m->Vcopyto_doubleComplex(pair, 1);
  EXPECT_EQ(pair[0].re, 1.0);
  EXPECT_EQ(pair[0].im, -(1 + 0x1p-52));
  int k = 0;
  m->Vcopytosinglecol_sint(&k, 0, 1);
  EXPECT_EQ(k, -1);
  m->Vdelete();
}

TEST_F(VecnumCarray, CountsAndSingleElementsWriteNothingElse) {
  t_vecnumdbl* v = vec({1, 2, 0.1, 4, 5});
  // Unwritten slots are recognised by the -1 they were filled with: a count of 0 must leave all
  // five, a count of 2 the last three.
  double out[5] = {-1, -1, -1, -1, -1};
  v->Vcopyto_double(out, 0);
  EXPECT_EQ(std::vector<double>(out, out + 5), std::vector<double>(5, -1));
  v->Vcopyto_double(out, 2);
  EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{1, 2, -1, -1, -1}));
  float f[3] = {-1, -1, -1};
  // The second argument is an index here, not a count: element 2, which is 0.1, goes to f[1] as
  // the nearest float, and both neighbours keep their -1.
  v->Vcopytosingle_float(&f[1], 2);
  EXPECT_EQ(f[0], -1);
  EXPECT_EQ(f[1], 0.1f);
  EXPECT_EQ(f[2], -1);
  v->Vdelete();

  // the quad kind's float128 values are 8-byte doubles
  static_assert(sizeof(double) == 8);
  auto* q = vec<t_vecnumquad>({0.1, -3});
  double q128[3] = {0, 0, 9};
  q->Vcopyto_float128(q128, 2);
  EXPECT_EQ(q128[0], 0.1);
  EXPECT_EQ(q128[1], -3);
  EXPECT_EQ(q128[2], 9);
  const double back[2] = {7, 8};
  q->Vcopyfrom_float128(back, 2);
  EXPECT_EQ(values(q), (std::vector<double>{7, 8}));
  q->Vdelete();
}

TEST_F(VecnumCarray, FillingFromArraysKeepsTheVectorsPrecision) {
  ctx.setModenumPrec(50);
  t_vecnumfpmp* m = fvec({0, 0});
  const mpfr_prec_t prec = mpfr_get_prec(&m->get(0));
  const unsigned short src[2] = {65535, 1};
  m->Vcopyfrom_uint16(src, 2);
  EXPECT_EQ(mpfr_cmp_ui(&m->get(0), 65535), 0);
  EXPECT_EQ(mpfr_cmp_ui(&m->get(1), 1), 0);
  EXPECT_EQ(mpfr_get_prec(&m->get(0)), prec);
  // a 64-bit integer is exact at 64 bits
  ctx.setModenumPrec(30);
  t_vecnumfpmp* wide = new t_vecnumfpmp(nullptr, 1);
  // 2^62 + 1 needs 63 bits. mpfr_set_prec gives this one element 64 although the mode stands at
  // 30, so the round trip succeeds only if filling leaves the element's precision alone; at 30
  // bits the value would become 2^62.
  mpfr_set_prec(&wide->get(0), 64);
  const long long big = (1LL << 62) + 1;
  wide->Vcopyfrom_sint64(&big, 1);
  long long again = 0;
  wide->Vcopyto_sint64(&again, 1);
  EXPECT_EQ(again, big);
  wide->Vdelete();
  m->Vdelete();

  // an interval encloses what a double cannot hold
  t_vecnumintdbl* i = ivec({{0, 0}, {0, 0}});
  // Doubles from 2^60 upwards are 256 apart, so 2^60 + 1 falls between two of them and the upper
  // bound has to be the next double or higher. -5 is a double and gives a point interval.
  const long long odd[2] = {(1LL << 60) + 1, -5};
  i->Vcopyfrom_sint64(odd, 2);
  EXPECT_LE(i->get(0).inf, 0x1p60);
  EXPECT_GT(i->get(0).sup, 0x1p60);
  EXPECT_EQ(i->get(1).inf, -5);
  EXPECT_EQ(i->get(1).sup, -5);
  const long double third = 1.0L / 3;
  i->Vcopyfrom_longdouble(&third, 1);
  EXPECT_LE((long double)i->get(0).inf, third);
  EXPECT_GE((long double)i->get(0).sup, third);
  EXPECT_LT(i->get(0).inf, i->get(0).sup);
  i->Vdelete();

  t_vecnumzdbl* z = zvec({{0, 0}});
  const complexe c = {2, -3};
  z->Vcopyfrom_doubleComplex(&c, 1);
  EXPECT_EQ(z->get(0).re, 2);
  EXPECT_EQ(z->get(0).im, -3);
  z->Vdelete();
}

// What the conversion would leave undefined: from a machine element NaN and
// values beyond the range give the most negative value in a signed 64-bit
// type, else 0 for NaN and the nearest end; from MPFR always the latter rule.
TEST_F(VecnumCarray, UndefinedConversionsGetDefinedValues) {
  // Position k here matches position k in each expected list. 2147483647.9 separates the kinds:
  // truncated it fits an int, but MPFR rounds it to 2147483648, which the int copy limits to
  // INT32_MAX. Likewise 65535.5 gives 65535 or 65536, and -0.9 gives 0 or -1.
  const std::vector<double> x = {nan, inf, -inf, 1e30, -1e30, 0x1p63, -0x1p63, 2147483647.9, -2147483648.9,
                                 2147483648.0, 65535.5, -0.9, 0x1p64};
  const long long m64 = std::numeric_limits<long long>::min();
  const long long M64 = std::numeric_limits<long long>::max();
  const unsigned long long U64 = std::numeric_limits<unsigned long long>::max();
  struct {
    const char* kind;
    t_vecnum* v;
    std::vector<long long> s64;
    std::vector<unsigned long long> u64;
    std::vector<int> s32;
    std::vector<unsigned short> u16;
  } const cases[] = {
      {"double",
       vec(x),
       {m64, m64, m64, m64, m64, m64, m64, 2147483647, -2147483648LL, 2147483648LL, 65535, 0, m64},
       {0, U64, 0, U64, 0, 1ULL << 63, 0, 2147483647, 0, 2147483648ULL, 65535, 0, U64},
       {0, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 65535,
        0, INT32_MAX},
       {0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 65535, 0, 65535}},
      {"mpfr",
       nullptr,
       {0, M64, m64, M64, m64, M64, m64, 2147483648LL, -2147483649LL, 2147483648LL, 65536, -1, M64},
       {0, U64, 0, U64, 0, 1ULL << 63, 0, 2147483648ULL, 0, 2147483648ULL, 65536, 0, U64},
       {0, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 65536,
        -1, INT32_MAX},
       {0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 65535, 0, 65535}},
  };
  // 80 bits hold each of these doubles exactly; at the fixture's 30 bits 2147483647.9 would turn
  // into 2147483648 before any conversion.
  ctx.setModenumPrec(80);
  for (const auto& c0 : cases) {
    // A null entry stands for the MPFR vector. It is made here, under the new precision; built in
    // the table, it would have 30-bit elements.
    t_vecnum* v = c0.v ? c0.v : fvec(x);
    const size_t n = x.size();
    std::vector<long long> s64(n);
    std::vector<long> sl(n);
    std::vector<unsigned long long> u64(n);
    std::vector<int> s32(n);
    std::vector<unsigned short> u16(n);
    v->Vcopyto_sint64(s64.data(), n);
    v->Vcopyto_slong(sl.data(), n);
    v->Vcopyto_uint64(u64.data(), n);
    v->Vcopyto_sint32(s32.data(), n);
    v->Vcopyto_uint16(u16.data(), n);
    EXPECT_EQ(s64, c0.s64) << c0.kind;
    EXPECT_EQ(std::vector<long long>(sl.begin(), sl.end()), c0.s64) << c0.kind;
    EXPECT_EQ(u64, c0.u64) << c0.kind;
    EXPECT_EQ(s32, c0.s32) << c0.kind;
    EXPECT_EQ(u16, c0.u16) << c0.kind;
    v->Vdelete();
  }
  // an interval with no finite midpoint is a NaN midpoint
  t_vecnumintdbl* i = ivec({{-inf, inf}, {1e300, inf}});
  long long s64[2];
  int s32[2];
  i->Vcopyto_sint64(s64, 2);
  i->Vcopyto_sint(s32, 2);
  EXPECT_EQ(s64[0], m64);
  EXPECT_EQ(s64[1], m64);
  EXPECT_EQ(s32[0], 0);
  EXPECT_EQ(s32[1], INT32_MAX);
  i->Vdelete();
}

// Whole copies, single elements and columns are three roads to one value.
template <class X>
void expect_paths_agree(const t_vecnum* v, void (t_vecnum::*all)(X*, unsigned long long) const,
                        void (t_vecnum::*one)(X*, unsigned long long) const,
                        int (t_idcommon::*col)(X*, unsigned long long, int) const, const char* name) {
  const size_t n = v->getSize();
  std::vector<X> a(n), b(n), c(n);
  (v->*all)(a.data(), n);
  for (size_t k = 0; k < n; ++k) {
    (v->*one)(&b[k], k);
    EXPECT_EQ((v->*col)(&c[k], k, 0), 1);
  }
  for (size_t k = 0; k < n; ++k) {
    if constexpr (std::is_floating_point_v<X>) {
      // NaN equals nothing, itself included. The element is skipped only when all three paths give
      // NaN; a single NaN still fails below.
      if (std::isnan(a[k]) && std::isnan(b[k]) && std::isnan(c[k])) continue;
    }
    EXPECT_EQ(a[k], b[k]) << name << " " << k;
    EXPECT_EQ(a[k], c[k]) << name << " " << k;
  }
}

TEST_F(VecnumCarray, CopyPathsAgreeOnRandomElements) {
  // The fixed seed repeats the same engine output on each run. Scaling by 2^-5 to 2^70 yields
  // fractions as well as values past the 64-bit range.
  std::mt19937_64 rng(82);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> e(-5, 70);
  std::vector<double> x;
  for (int k = 0; k < 300; ++k) x.push_back(std::ldexp(u(rng), e(rng)));
  for (double s : {nan, inf, -inf, 0.0, -0.0, 0.5, -1.5}) x.push_back(s);
  ctx.setModenumPrec(53);
  std::vector<t_dbiasinterval> iv;
  for (double y : x) iv.push_back({y, y});
  t_vecnum* kinds[] = {vec(x), vec<t_vecnumquad>(x), fvec(x), ivec(iv)};
  for (t_vecnum* v : kinds) {
#define ZLK_AGREE(NAME, T) \
  expect_paths_agree<T>(v, &t_vecnum::Vcopyto_##NAME, &t_vecnum::Vcopytosingle_##NAME, &t_idcommon::Vcopytosinglecol_##NAME, #NAME);
    ZLK_VECNUM_CREAL_TYPES(ZLK_AGREE)
#undef ZLK_AGREE
    // at 53 bits every kind holds the same doubles: what leaves as a double
    // comes back unchanged
    std::vector<double> d(x.size());
    v->Vcopyto_double(d.data(), d.size());
    for (size_t k = 0; k < x.size(); ++k)
      if (!std::isnan(x[k])) {
        EXPECT_EQ(d[k], x[k]) << v->getFlag() << " " << k;
      }
    // The new vector w gets its elements only from d, so d2 checks the way in as well as the way
    // out. Equality does not notice the sign of a zero.
    t_vecnum* w = static_cast<t_vecnum*>(v->Vcreate());
    w->Vcopyfrom_double(d.data(), d.size());
    std::vector<double> d2(x.size());
    w->Vcopyto_double(d2.data(), d2.size());
    for (size_t k = 0; k < x.size(); ++k)
      if (!std::isnan(x[k])) {
        EXPECT_EQ(d2[k], x[k]) << v->getFlag() << " " << k;
      }
    w->Vdelete();
  }
  // exact values agree between the machine and the MPFR kinds, except on the
  // halves, where truncation and rounding part
  std::vector<long long> a(x.size()), b(x.size());
  kinds[0]->Vcopyto_sint64(a.data(), a.size());
  kinds[2]->Vcopyto_sint64(b.data(), b.size());
  // Fractions are left out since 1.7 would give 1 from the double and 2 from MPFR. Values of 2^62
  // and more are left out too, because out of range the kinds part: 2^65 gives the minimum from a
  // double and the maximum from MPFR.
  for (size_t k = 0; k < x.size(); ++k)
    if (std::isfinite(x[k]) && x[k] == std::trunc(x[k]) && std::fabs(x[k]) < 0x1p62) {
      EXPECT_EQ(a[k], b[k]) << x[k];
    }
  for (t_vecnum* v : kinds) v->Vdelete();

  // a complex vector's columns are the parts
  std::vector<complexe> z;
  // x has 307 elements, so the bound k + 1 leaves the last one, -1.5, without a partner and out of
  // this part.
  for (size_t k = 0; k + 1 < x.size(); k += 2) z.push_back({x[k], x[k + 1]});
  t_vecnumzdbl* zv = zvec(z);
  for (size_t k = 0; k < z.size(); ++k) {
    long long re = 0, im = 0, wantre = 0, wantim = 0;
    zv->Vcopytosinglecol_sint64(&re, k, 0);
    zv->Vcopytosinglecol_sint64(&im, k, 1);
    t_vecnumdbl* parts = vec({z[k].re, z[k].im});
    parts->Vcopytosingle_sint64(&wantre, 0);
    parts->Vcopytosingle_sint64(&wantim, 1);
    parts->Vdelete();
    EXPECT_EQ(re, wantre);
    EXPECT_EQ(im, wantim);
  }
  zv->Vdelete();
}

TEST_F(VecnumCarray, TypesAKindDoesNotCopyAreRunTimeErrors) {
  t_vecnumzdbl* z = zvec({{1, 2}});
  t_vecnumdbl* d = vec({3});
  // The -7 marks each target, so the checks at the end show that a refused copy wrote nothing.
  int k = -7;
  complexe c = {-7, -7};
  double q = -7;
  EXPECT_TRUE(raises(516, [&] { z->Vcopyto_sint(&k, 1); }));
  EXPECT_TRUE(raises(516, [&] { z->Vcopytosingle_double(&q, 0); }));
  EXPECT_TRUE(raises(516, [&] { d->Vcopyto_doubleComplex(&c, 1); }));
  EXPECT_TRUE(raises(516, [&] { d->Vcopyto_float128(&q, 1); }));
  EXPECT_TRUE(raises(516, [&] { d->Vcopyfrom_float128(&q, 1); }));
  EXPECT_TRUE(raises(516, [&] { z->Vcopyto_float128Complex(nullptr, 1); }));
  EXPECT_EQ(k, -7);
  EXPECT_EQ(c.re, -7);
  EXPECT_EQ(q, -7);
  EXPECT_EQ(values(d), std::vector<double>{3});
  z->Vdelete();
  d->Vdelete();
}

}  // namespace
