// Life cycle of the number types: hand-over leaves an invalid source, clearing
// twice releases once, swaps never allocate, and every type's zero test.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "coef/coef_testing.h"
#include "numbers/common/numlife.h"

namespace {

// Counts GMP's allocations and releases while alive.
struct GmpCounter {
  static inline int allocs = 0, frees = 0;
  static inline void* (*oa)(size_t) = nullptr;
  static inline void* (*ora)(void*, size_t, size_t) = nullptr;
  static inline void (*of)(void*, size_t) = nullptr;
  GmpCounter() {
    mp_get_memory_functions(&oa, &ora, &of);
    allocs = frees = 0;
    mp_set_memory_functions(
        [](size_t n) { ++allocs; return oa(n); },
        [](void* p, size_t o, size_t n) { ++allocs; return ora(p, o, n); },
        [](void* p, size_t n) { ++frees; of(p, n); });
  }
  ~GmpCounter() { mp_set_memory_functions(oa, ora, of); }
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumLife, MoveOfGmpIntegerLeavesAnInvalidSource) {
  mpz_t a, b;
  mpz_init_set_si(a, 5);
  move(b, a);
  EXPECT_TRUE(intmp_isinvalid(a));
  EXPECT_EQ(mpz_cmp_si(b, 5), 0);
  clear(a);  // moved-from: nothing to release
  clear(b);
  EXPECT_TRUE(intmp_isinvalid(b));
}

TEST(NumLife, ClearTwiceReleasesOnce) {
  GmpCounter count;
  mpz_t z;
  mpz_init_set_str(z, "123456789012345678901234567890", 10);
  mpq_t q;
  mpq_init(q);
  mpq_set_si(q, 3, 7);
  int before = GmpCounter::frees;
  clear(z);
  int afterone = GmpCounter::frees;
  EXPECT_GT(afterone, before);
  clear(z);
  EXPECT_EQ(GmpCounter::frees, afterone);
  clear(q);
  int afterq = GmpCounter::frees;
  EXPECT_GT(afterq, afterone);
  clear(q);
  EXPECT_EQ(GmpCounter::frees, afterq);
  EXPECT_TRUE(ratmp_isinvalid(q));
  // the address sanitizer reports a second release of these if it happened
  mpfr_t f;
  mpfr_init2(f, 100);
  clear(f);
  clear(f);
  EXPECT_TRUE(mpfr_isinvalid(f));
  mpc_t c;
  mpc_init2(c, 100);
  clear(c);
  clear(c);
  t_zintmp zi;
  allocate(zi);
  mpz_set_si(zi.im, -4);
  clear(zi);
  clear(zi);
  EXPECT_TRUE(intmp_isinvalid(zi.re));
  t_zratmp zr;
  allocate(zr);
  clear(zr);
  clear(zr);
  t_intfpmp iv;
  allocate(iv);
  clear(iv);
  clear(iv);
  EXPECT_TRUE(intfpmp_isinvalid(iv));
}

TEST(NumLife, MovedFromRecordsReleaseNothingAndRevive) {
  GmpCounter count;
  t_zintmp a, b;
  allocate(a);
  mpz_set_str(a.re, "99999999999999999999999", 10);
  mpz_set_si(a.im, 7);
  move(b, a);
  EXPECT_TRUE(intmp_isinvalid(a.re) && intmp_isinvalid(a.im));
  int frees = GmpCounter::frees;
  clear(a);
  EXPECT_EQ(GmpCounter::frees, frees);
  EXPECT_EQ(mpz_cmp_si(b.im, 7), 0);
  // an invalid record lives again by a move into it
  move(a, b);
  EXPECT_EQ(mpz_cmp_si(a.im, 7), 0);
  clear(a);

  mpc_t x, y;
  mpc_init2(x, 80);
  mpc_set_si_si(x, 2, 3, MPC_RNDNN);
  move(y, x);
  EXPECT_TRUE(mpfr_isinvalid(mpc_realref(x)) && mpfr_isinvalid(mpc_imagref(x)));
  EXPECT_EQ(mpfr_get_si(mpc_imagref(y), MPFR_RNDN), 3);
  clear(x);
  clear(y);

  // the interval's source is taken by value: its storage goes to d
  t_intfpmp s, d;
  allocate(s);
  mpfr_set_si(s.inf, 1, MPFR_RNDD);
  mpfr_set_si(s.sup, 2, MPFR_RNDU);
  allocate(d);
  clear(d);  // a destination is raw or invalid
  move(d, s);
  EXPECT_EQ(mpfr_get_si(d.sup, MPFR_RNDN), 2);
  clear(d);  // s is no longer the caller's: it is neither used nor cleared
}

TEST(NumLife, SwapOfCompositeRecordsMakesNoLibraryCall) {
  t_zintmp a, b;
  allocate(a);
  allocate(b);
  mpz_set_si(a.re, 1);
  mpz_set_si(b.re, 2);
  t_zratmp p, q;
  allocate(p);
  allocate(q);
  mpq_set_si(p.im, 1, 3);
  t_intfpmp u, v;
  allocate(u);
  allocate(v);
  mpfr_set_si(u.sup, 9, MPFR_RNDU);
  const mp_limb_t* alimb = a.re->_mp_d;
  const mp_limb_t* plimb = mpq_numref(p.im)->_mp_d;
  const mp_limb_t* ulimb = u.sup->_mpfr_d;
  {
    GmpCounter count;
    swap(a, b);
    swap(p, q);
    swap(u, v);
    EXPECT_EQ(GmpCounter::allocs + GmpCounter::frees, 0);
  }
  // the storage itself changed hands
  EXPECT_EQ(b.re->_mp_d, alimb);
  EXPECT_EQ(mpz_get_si(b.re), 1);
  EXPECT_EQ(mpq_numref(q.im)->_mp_d, plimb);
  EXPECT_EQ(v.sup->_mpfr_d, ulimb);
  EXPECT_EQ(mpfr_get_si(v.sup, MPFR_RNDN), 9);
  clear(a), clear(b), clear(p), clear(q), clear(u), clear(v);
}

TEST(NumLife, CoefMoveAndClear) {
  coef_test_tables();
  coef src = coef_zero();
  t_intmpcell z;
  allocate(z);
  mpz_set_si(*z, 42);
  coef_ptr<t_intmpcell>(src) = z;
  src.flag = BH_INTMP;
  coef dst;
  move(dst, src);
  EXPECT_EQ(src.flag, BH_ZERO);
  EXPECT_TRUE(zlk_iszero(src));
  ASSERT_EQ(dst.flag, BH_INTMP);
  EXPECT_EQ(coef_ptr<t_intmpcell>(dst), z);
  clear(coef_ptr<t_intmpcell>(dst));
  // keep: a deep copy through the kind's entry; clear leaves the zero kind
  coef d = coef_test_dbl(2.5), copy;
  move_or_copy(copy, d, true);
  EXPECT_EQ(coef_test_getdbl(copy), 2.5);
  EXPECT_EQ(d.flag, BH_DBL);
  clear(copy);
  EXPECT_EQ(copy.flag, BH_ZERO);
  move_or_copy(copy, d, false);
  EXPECT_EQ(d.flag, BH_ZERO);
  EXPECT_EQ(coef_test_getdbl(copy), 2.5);
}

TEST(NumLife, MoveOrCopyByKeepFlag) {
  // keep: the source stays usable
  mpz_t s, d;
  mpz_init_set_si(s, -8);
  move_or_copy(d, s, true);
  EXPECT_EQ(mpz_cmp_si(s, -8), 0);
  EXPECT_EQ(mpz_cmp_si(d, -8), 0);
  clear(d);
  move_or_copy(d, s, false);
  EXPECT_TRUE(intmp_isinvalid(s));
  clear(d);
  // value <- cell handed over: the cell is freed (the sanitizer reports a leak
  // or a double release otherwise)
  t_fpmpcell cell;
  allocate(cell);
  mpfr_set_d(*cell, 0.5, MPFR_RNDN);
  mpfr_t f;
  move_or_copy(f, cell, false);
  EXPECT_EQ(mpfr_get_d(f, MPFR_RNDN), 0.5);
  clear(f);
  // cell <- cell: kept gives a new cell, handed over passes the pointer on
  t_ratmpcell a, b, c;
  allocate(a);
  mpq_set_si(*a, 2, 5);
  move_or_copy(b, a, true);
  EXPECT_NE(a, b);
  EXPECT_EQ(mpq_cmp_si(*b, 2, 5), 0);
  move_or_copy(c, a, false);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(mpq_cmp_si(*c, 2, 5), 0);
  clear(b);
  clear(c);
  double* quad;
  allocate(quad);
  *quad = 3.5;
  double x;
  move_or_copy(x, quad, false);
  EXPECT_EQ(x, 3.5);
}

// An integer cell handed over to a plain record, for values in the cell's own
// limb and beyond it: the record keeps the value after the cell is freed (the
// address sanitizer reports a record left on a freed cell), and a kept copy
// is a new cell with the same value.
TEST(NumLife, IntegerCellHandedOverKeepsItsValue) {
  for (const char* v : {"7", "-18446744073709551615", "18446744073709551616", "-340282366920938463463374607431768211457"}) {
    SCOPED_TRACE(v);
    t_intmpcell cell, kept;
    allocate(cell);
    mpz_set_str(*cell, v, 10);
    copy(kept, cell);
    EXPECT_NE(kept, cell);
    mpz_t d;
    move_or_copy(d, cell, false);
    t_intmpcell other;
    allocate(other);  // most likely the block the cell had
    mpz_set_si(*other, 99);
    char* s = mpz_get_str(nullptr, 10, d);
    EXPECT_STREQ(s, v);
    void (*gfree)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &gfree);
    gfree(s, strlen(s) + 1);
    EXPECT_EQ(mpz_cmp(*kept, d), 0);
    mpz_mul(d, d, d);  // grows in its own storage
    mpz_add_ui(*kept, *kept, 1);
    EXPECT_EQ(mpz_cmp_si(*other, 99), 0);
    clear(d), clear(kept), clear(other);
  }
}

TEST(NumLife, ClearOfRecordsWithoutStorage) {
  unsigned char r8 = 200;
  unsigned short r16 = 40000;
  unsigned int r32 = 123456789;
  clear(r8), clear(r16), clear(r32);
  EXPECT_EQ(r8, 0);
  EXPECT_EQ(r16, 0);
  EXPECT_EQ(r32, 0u);
  double d = 2.5;
  t_dbiasinterval i = {1, 2};
  clear(d), clear(i);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(i.sup, 2);
}

// Every type's zero test: -0 is zero, a NaN anywhere never is.
TEST(NumLife, ZeroTestOfEveryType) {
  struct Row {
    const char* what;
    bool got, want;
  };
  mpz_t z0, z1;
  mpz_init(z0);
  mpz_init_set_si(z1, -1);
  mpq_t q0;
  mpq_init(q0);
  mpfr_t f0, fn, fm;
  mpfr_init2(f0, 53), mpfr_init2(fn, 53), mpfr_init2(fm, 53);
  mpfr_set_zero(f0, -1);
  mpfr_set_d(fm, 1e-300, MPFR_RNDN);
  mpc_t c0, cnr, cni, cnn;
  mpc_init2(c0, 53), mpc_init2(cnr, 53), mpc_init2(cni, 53), mpc_init2(cnn, 53);
  mpc_set_ui(c0, 0, MPC_RNDNN);
  mpc_set_ui(cnr, 0, MPC_RNDNN), mpfr_set_nan(mpc_realref(cnr));
  mpc_set_ui(cni, 0, MPC_RNDNN), mpfr_set_nan(mpc_imagref(cni));
  mpfr_set_nan(mpc_realref(cnn)), mpfr_set_nan(mpc_imagref(cnn));
  t_zintmp zi;
  allocate(zi);
  t_zratmp zr;
  allocate(zr);
  t_intfpmp iv;
  allocate(iv);
  mpfr_set_zero(iv.inf, 1), mpfr_set_zero(iv.sup, -1);
  double q = -0.0, qn = NaN;
  coef k = coef_zero();
  Row rows[] = {
      {"mpz 0", zlk_iszero(z0), true},
      {"mpz -1", zlk_iszero(z1), false},
      {"mpq 0", zlk_iszero(q0), true},
      {"mpfr -0", zlk_iszero(f0), true},
      {"mpfr NaN", zlk_iszero(fn), false},
      {"mpfr tiny", zlk_iszero(fm), false},
      {"mpc 0", zlk_iszero(c0), true},
      {"mpc NaN+0i", zlk_iszero(cnr), false},
      {"mpc 0+NaN i", zlk_iszero(cni), false},
      {"mpc NaN+NaN i", zlk_iszero(cnn), false},
      {"zintmp 0", zlk_iszero(zi), true},
      {"zratmp 0", zlk_iszero(zr), true},
      {"intfpmp [0,-0]", zlk_iszero(iv), true},
      {"double -0", zlk_iszero(-0.0), true},
      {"double NaN", zlk_iszero(NaN), false},
      {"quad cell -0", zlk_iszero(&q), true},
      {"quad cell NaN", zlk_iszero(&qn), false},
      {"complexe 0-0i", zlk_iszero(complexe{0.0, -0.0}), true},
      {"complexe 0+NaN i", zlk_iszero(complexe{0.0, NaN}), false},
      {"zquad NaN", zlk_iszero(zquad{NaN, 0}), false},
      {"rationnel 0/5", zlk_iszero(rationnel{0, 5}), true},
      {"zrat 0+1/2 i", zlk_iszero(zrat{{0, 1}, {1, 2}}), false},
      {"interval [0,0]", zlk_iszero(t_dbiasinterval{-0.0, 0.0}), true},
      {"interval [0,NaN]", zlk_iszero(t_dbiasinterval{0.0, NaN}), false},
      {"quad interval [0,1]", zlk_iszero(t_ldbiasinterval{0.0, 1.0}), false},
      {"complex interval 0", zlk_iszero(t_dcbiasinterval{{0, 0}, {0, 0}}), true},
      {"complex interval NaN im", zlk_iszero(t_dcbiasinterval{{0, 0}, {NaN, 0}}), false},
      {"complex quad interval 0", zlk_iszero(t_ldcbiasinterval{{0, 0}, {0, -0.0}}), true},
      {"residue 8", zlk_iszero((unsigned char)0), true},
      {"residue 16", zlk_iszero((unsigned short)3), false},
      {"residue 32", zlk_iszero(0u), true},
      {"coef zero kind", zlk_iszero(k), true},
      {"ratovf 0/1", zlk_iszero(ratovf{0, 1}), true},
      {"ratovf fallen back to -0", zlk_iszero(toratovf(-0.0)), true},
      {"ratovf fallen back to NaN", zlk_iszero(toratovf(NaN)), false},
      {"ratovf fallen back to 1e-300", zlk_iszero(toratovf(1e-300)), false},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  clear(z0), clear(z1), clear(q0), clear(f0), clear(fn), clear(fm);
  clear(c0), clear(cnr), clear(cni), clear(cnn), clear(zi), clear(zr), clear(iv);
}

}  // namespace
