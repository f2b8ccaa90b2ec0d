// MPFR and MPC vectors: element life, the blocks of the parallel element loops
// and their results against the sequential loop, precisions, the debug dump.
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "numeric/numeric_startup.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnummp.h"
#include "parallel/sched_fixture.h"
#include "runtime/standin.h"

namespace {

// Fixture for the MPFR and MPC kinds: the base world is set up first, then the test tables are
// filled, and last the precision is set to 64 decimal digits. The block test counts on that
// precision, since it fixes the bits and so the block length.
class VecnumMp : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
    ctx.setModenumPrec(64);
  }
};

// Builds a real MPFR vector that the caller releases with Vdelete. A double has 53 significant
// bits, so it is stored exactly whenever the elements have at least that precision, as in these
// tests.
t_vecnumfpmp* fvec(const std::vector<double>& x) {
  auto* v = new t_vecnumfpmp(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) mpfr_set_d(&v->get(i), x[i], MPFR_RNDN);
  return v;
}
// Ten significant digits hide the differences between precisions, so one expected string serves
// elements made at 30 and at 100 digits.
std::string text(const __mpfr_struct& x) {
  char buf[64];
  mpfr_snprintf(buf, sizeof buf, "%.10Rg", &x);
  return buf;
}

// Records the blocks the loop hands to the body.
struct t_blocklog {
  // Several threads may run the body at once, and push_back on a shared vector needs the lock.
  std::mutex mu;
  std::vector<std::pair<uint64_t, uint64_t> > calls;
};
// Holds a pointer to the log, not the log itself, so whichever thread runs the body records into
// the vector the test reads. Both bounds are inclusive: 1509 elements are the block {0, 1508}.
struct t_blockbody : VELTA_info {
  t_blocklog* log;
  explicit t_blockbody(t_blocklog* l) : log(l) {}
  void run(uint64_t a, uint64_t b) {
    std::lock_guard<std::mutex> lock(log->mu);
    log->calls.push_back({a, b});
  }
};

TEST_F(VecnumMp, BlocksFollowTheGrainOfThePrecision) {
  zlk_test_scheduler();
  t_test_gcpu cpus(4);
  t_cctx::setcouldbeparallel();
  ctx.setModenum(NUMFPMP);
  if (!ctx.couldbeparallel()) GTEST_SKIP() << "MPFR is not safe for threads here";
  t_test_grain always(0);  // helpers for every split: the blocks as cut
  // elements per block: 320000 over the precision in bits, at least 10
  EXPECT_EQ(vecnummp_grain(64), 5000);
  EXPECT_EQ(vecnummp_grain(1000), 320);
  EXPECT_EQ(vecnummp_grain(32000), 10);
  // 320000 / 40000 is 8, which the minimum lifts to 10.
  EXPECT_EQ(vecnummp_grain(40000), 10);
  EXPECT_EQ(vecnummp_grain(100), 3200);
  // 64 decimal digits are 212 bits: blocks of 1509 elements
  ASSERT_EQ(ctx.getMpfrBitPrecision(), 212);
  // At 212 bits, 320000 / 212 gives 1509. With 4000 elements, two full blocks end at 3017 and the
  // last holds the 982 left; with 1510 the last block is a single element.
  typedef std::vector<std::pair<uint64_t, uint64_t> > t_calls;
  const struct {
    uint32_t n;
    t_calls want;
    bool parallel;
  } cases[] = {
      {0, {}, false},
      {1508, {{0, 1507}}, false},  // below the grain: the caller's plain loop
      {1509, {{0, 1508}}, false},  // one grain: the range loop, in one call
      {1510, {{0, 1508}, {1509, 1509}}, true},
      {4000, {{0, 1508}, {1509, 3017}, {3018, 3999}}, true},
  };
  for (const auto& c : cases) {
    t_blocklog log;
    t_blockbody body(&log);
    // The counter of posted tasks runs on between loops, so it is cleared to make the check below
    // speak of this case alone.
    VELTA_resetpostedtasks();
    vecnummp_loop(ctx, c.n, body);
    EXPECT_EQ(VELTA_postedtasks() > 0, c.parallel) << c.n;
    // Threads finish in any order, so the blocks are sorted before comparison. A block run twice
    // would still show, as the vector keeps duplicates.
    std::sort(log.calls.begin(), log.calls.end());
    EXPECT_EQ(log.calls, c.want) << c.n;
  }
  ctx.setModenum(NUMDBL);
}

TEST_F(VecnumMp, ParallelResultsAreTheSequentialOnes) {
  zlk_test_scheduler();
  t_test_gcpu cpus(4);
  t_cctx::setcouldbeparallel();
  ctx.setModenum(NUMFPMP);
  std::mt19937 rng(83);
  std::uniform_real_distribution<double> d(-3, 3);
  // Both sizes exceed the 1509 elements of a block at 212 bits: 5001 is cut into 4 blocks and
  // 12000 into 8.
  for (uint32_t n : {5001u, 12000u}) {
    std::vector<double> x(n);
    for (double& e : x) e = d(rng);
    for (auto op : {&t_idcommon::Vsin, &t_idcommon::Vsqrt}) {
      t_vecnumfpmp* v = fvec(x);
      // A second vector of the same values is handed over, so v stays intact as the source of the
      // reference results. The result s is t itself, hence only s is released.
      t_vecnumfpmp* t = fvec(x);
      auto* r = static_cast<t_vecnumfpmp*>((v->*op)(&ctx, 0));
      auto* s = static_cast<t_vecnumfpmp*>((t->*op)(&ctx, 1));
      ASSERT_NE(r, v);
      ASSERT_EQ(s, t);
      vnelt::scratch<__mpfr_struct> want;
      for (uint32_t i = 0; i < n; ++i) {
        if (op == &t_idcommon::Vsin) mpfr_sin(&want.v, &v->get(i), MPFR_RNDN);
        if (op == &t_idcommon::Vsqrt) mpfr_sqrt(&want.v, &v->get(i), MPFR_RNDN);
        // Equality is exact, not within a tolerance. Negative elements have NaN square roots,
        // which mpfr_equal_p calls unequal even to each other, hence the separate NaN test.
        ASSERT_TRUE(mpfr_equal_p(&r->get(i), &want.v) || (mpfr_nan_p(&r->get(i)) && mpfr_nan_p(&want.v))) << n << " " << i;
        ASSERT_TRUE(mpfr_equal_p(&s->get(i), &r->get(i)) || mpfr_nan_p(&r->get(i))) << n << " " << i;
      }
      v->Vdelete();
      r->Vdelete();
      s->Vdelete();
    }
  }
  ctx.setModenum(NUMDBL);
}

// The real kind gives NaN for the root of -1 without raising an error, while the complex kind
// gives i.
TEST_F(VecnumMp, SquareRootsOfBothKinds) {
  t_vecnumfpmp* v = fvec({4, -1, 0});
  auto* r = static_cast<t_vecnumfpmp*>(v->Vsqrt(&ctx, 0));
  EXPECT_EQ(text(r->get(0)), "2");
  EXPECT_TRUE(mpfr_nan_p(&r->get(1)));
  EXPECT_EQ(text(r->get(2)), "0");
  EXPECT_FALSE(zlk_errorflag());
  auto* z = new t_vecnumzfpmp(nullptr, 2);
  mpc_set_si(&z->get(0), 4, MPC_RNDNN);
  mpc_set_si(&z->get(1), -1, MPC_RNDNN);
  auto* zr = static_cast<t_vecnumzfpmp*>(z->Vsqrt(&ctx, 1));
  ASSERT_EQ(zr, z);
  EXPECT_EQ(text(*mpc_realref(&zr->get(0))), "2");
  EXPECT_EQ(text(*mpc_imagref(&zr->get(0))), "0");
  EXPECT_EQ(text(*mpc_realref(&zr->get(1))), "0");
  EXPECT_EQ(text(*mpc_imagref(&zr->get(1))), "1");
  // the conjugate of a real vector is a copy
  auto* c = static_cast<t_vecnumfpmp*>(v->Vconj(&ctx, 0));
  for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(mpfr_equal_p(&c->get(i), &v->get(i)) || i == 1);
  for (t_idcommon* p : {(t_idcommon*)v, (t_idcommon*)r, (t_idcommon*)zr, (t_idcommon*)c}) p->Vdelete();
}

TEST_F(VecnumMp, ElementsKeepTheirPrecision) {
  ctx.setModenumPrec(100);
  t_vecnumfpmp* v = fvec({2, 3});
  const mpfr_prec_t high = mpfr_get_prec(&v->get(0));
  ctx.setModenumPrec(30);
  // A handed-over vector is overwritten in place, so its elements keep the 100 digits they were
  // made with although the context now asks for 30. The fresh result below is allocated at 30.
  auto* handed = static_cast<t_vecnumfpmp*>(v->Vexp(&ctx, 1));
  EXPECT_EQ(mpfr_get_prec(&handed->get(1)), high);
  auto* fresh = static_cast<t_vecnumfpmp*>(handed->Vexp(&ctx, 0));
  EXPECT_LT(mpfr_get_prec(&fresh->get(1)), high);
  // a copy is made at the current precision
  auto* copy = static_cast<t_vecnumfpmp*>(tabnum_fpmp_copy(handed));
  EXPECT_EQ(mpfr_get_prec(&copy->get(0)), mpfr_get_prec(&fresh->get(0)));
  // resizing keeps the elements and makes the new ones zero
  copy->increasesize(2);
  EXPECT_EQ(text(copy->get(0)), "7.389056099");
  EXPECT_TRUE(mpfr_zero_p(&copy->get(3)));
  for (t_idcommon* p : {(t_idcommon*)handed, (t_idcommon*)fresh, (t_idcommon*)copy}) p->Vdelete();
}

TEST_F(VecnumMp, DebugDumpAndCoefficients) {
  auto* e = new t_vecnumfpmp(nullptr, 0);
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  e->Vdebug(f);
  // The stream's buffer and length are settled by fclose, so the text is read after it; the buffer
  // then belongs to the test and goes back through free.
  fclose(f);
  char want[128];
  snprintf(want, sizeof want, "Tableau numerique de 0 reels multiprecision (this=%p) :\nm_arData = NULL\n",
           static_cast<void*>(e));
  EXPECT_STREQ(buf, want);
  free(buf);
  e->Vdelete();
  // a zero element reads as the zero coefficient, another as an MPFR number
  t_vecnumfpmp* v = fvec({0, 1.5});
  coef z = zlk_vecnum_data2coef(v, 0), h = zlk_vecnum_data2coef(v, 1);
  EXPECT_EQ(z.flag, BH_ZERO);
  EXPECT_EQ(h.flag, BH_FPMP);
  // The coefficient is still the test's after the write, so annulcoef releases it below.
  zlk_vecnum_coef2data(v, 0, h);
  EXPECT_EQ(text(v->get(0)), "1.5");
  annulcoef(&h);
  v->Vdelete();
}

TEST_F(VecnumMp, RangesAndConversions) {
  const struct {
    double a, b, s;
    std::vector<double> want;
    int err;
  } cases[] = {
      {0, 5, 2, {0, 2, 4}, 0},  // never beyond the last value
      {1, 2, 0.25, {1, 1.25, 1.5, 1.75, 2}, 0},
      {2, 1, 1, {}, 244},
      {1, 2, -1, {}, 245},
      {1, 1, 0, {}, 246},
  };
  for (const auto& c : cases) {
    // A zero step is passed as the zero coefficient, not as an MPFR number of value 0. It is
    // refused with 246 even though both bounds are equal.
    coef a = fpmp_dbl2coef(c.a), b = fpmp_dbl2coef(c.b), s = c.s == 0 ? coef_zero() : fpmp_dbl2coef(c.s);
    t_vecnum* v = nullptr;
    if (c.err) {
      EXPECT_TRUE(raises(c.err, [&] { v = vnfpmp_init_vnumr(a, b, s); })) << c.err;
      EXPECT_EQ(v, nullptr);
    } else {
      v = vnfpmp_init_vnumr(a, b, s);
      ASSERT_NE(v, nullptr);
      t_vecnum* d = tabnum_fpmp_to_reel(v);
      EXPECT_EQ(values(d), c.want);
      d->Vdelete();
      v->Vdelete();
    }
    // The range builder leaves its three coefficients to the caller, on success and on refusal
    // alike.
    annulcoef(&a);
    annulcoef(&b);
    annulcoef(&s);
  }
}

}  // namespace
