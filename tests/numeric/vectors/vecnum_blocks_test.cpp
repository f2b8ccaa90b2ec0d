// Long vectors of doubles and complex doubles run in blocks over the workers:
// the element-wise functions, the operators between vectors and with
// constants give what the C library gives element by element (bit for bit,
// or within the vector functions' bound where those compute), on four
// workers as on one, into a new vector and in place.
#include "numeric/vectors/vecnum_blocks.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>
#include "numbers/machine/machine.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "parallel/sched_fixture.h"
#include "runtime/objects/objects.h"

namespace {

class VecnumBlocks : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    zlk_test_scheduler();
  }
};

bool samebits(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }

// Several whole blocks and a short last one.
const uint64_t N = 3 * ZLK_VECNUM_PARMIN + 17;

std::vector<double> uniform(uint64_t n, double lo, double hi, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> x(n);
  for (auto& v : x) v = d(rng);
  return x;
}

typedef t_idcommon* (t_idcommon::*t_fn)(t_cctx*, int);

TEST_F(VecnumBlocks, FunctionsMatchTheLibraryOnAnyCountOfWorkers) {
  // negatives and zeros too: NaN and infinities where the library gives them
  std::vector<double> x = uniform(N, -10, 10, 1);
  x[5] = 0;
  x[ZLK_VECNUM_BLOCK] = -0.0;
  // the root and the absolute value keep the C library's bits
  const struct {
    t_fn f;
    double (*lib)(double);
    bool exact;
  } cases[] = {{&t_idcommon::Vsin, std::sin},          {&t_idcommon::Vcos, std::cos},
               {&t_idcommon::Vexp, std::exp},          {&t_idcommon::Vlog, std::log},
               {&t_idcommon::Vsqrt, std::sqrt, true},  {&t_idcommon::Vatan, std::atan},
               {&t_idcommon::Vtanh, std::tanh},        {&t_idcommon::Vabs, std::fabs, true}};
  t_vecnumdbl* v = vec(x);
  for (int cpus : {4, 1}) {
    t_test_gcpu workers(cpus);
    for (const auto& c : cases) {
      t_vecnum* r = static_cast<t_vecnum*>((v->*c.f)(&ctx, 0));
      ASSERT_NE(r, static_cast<t_vecnum*>(v));
      const std::vector<double> got = values(r);
      for (uint64_t i = 0; i < N; ++i) {
        const double want = c.lib(x[i]);
        ASSERT_TRUE(c.exact ? samebits(got[i], want) : within_vmath(got[i], want)) << cpus << " workers, " << i;
      }
      r->Vdelete();
      // handed over: in place
      t_vecnumdbl* w = vec(x);
      ASSERT_EQ((w->*c.f)(&ctx, 1), static_cast<t_idcommon*>(w));
      const std::vector<double> inplace = values(w);
      for (uint64_t i = 0; i < N; ++i) ASSERT_TRUE(samebits(inplace[i], got[i])) << i;
      w->Vdelete();
    }
  }
  EXPECT_EQ(values(v), x);  // the named operand is untouched
  v->Vdelete();
}

TEST_F(VecnumBlocks, OperatorsMatchTheElementsOnAnyCountOfWorkers) {
  const std::vector<double> x = uniform(N, -1, 1, 2), y = uniform(N + 5, 0.5, 2, 3);
  t_vecnumdbl* a = vec(x);
  t_vecnumdbl* b = vec(y);
  for (int cpus : {4, 1}) {
    t_test_gcpu workers(cpus);
    // the shorter operand counts as extended with zeros
    const struct {
      t_idcommon* (*op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
      double (*elt)(double, double);
      bool bound;  // the power: within the vector functions' bound
    } ops[] = {{zlk_id_add, [](double p, double q) { return p + q; }},
               {zlk_id_mul, [](double p, double q) { return p * q; }},
               {zlk_id_div, [](double p, double q) { return p / q; }},
               {zlk_id_pow, [](double p, double q) { return std::pow(p, q); }, true}};
    for (const auto& o : ops) {
      t_vecnum* r = static_cast<t_vecnum*>(o.op(&ctx, a, 0, b, 0));
      ASSERT_TRUE(r && r->getSize() == N + 5);
      const std::vector<double> got = values(r);
      for (uint64_t i = 0; i < N + 5; ++i) {
        const double want = o.elt(i < N ? x[i] : 0.0, y[i]);
        ASSERT_TRUE(o.bound ? within_vmath(got[i], want) : samebits(got[i], want)) << i;
      }
      r->Vdelete();
    }
    // a handed-over operand receives the result, in blocks
    t_vecnumdbl* c = vec(y);
    t_vecnum* d = static_cast<t_vecnum*>(zlk_id_sub(&ctx, a, 0, c, 1));
    ASSERT_EQ(d, static_cast<t_vecnum*>(c));
    const std::vector<double> diff = values(d);
    for (uint64_t i = 0; i < N + 5; ++i) ASSERT_TRUE(samebits(diff[i], (i < N ? x[i] : 0.0) - y[i])) << i;
    d->Vdelete();
    // v*w+3 as a script computes it: the product, then the constant added in place
    t_vecnum* p = static_cast<t_vecnum*>(zlk_id_mul(&ctx, a, 0, b, 0));
    t_vecnum* q = tabnum_addition_coef(p, 1, doublcoef(3.0), 1).vector;
    ASSERT_EQ(q, p);
    const std::vector<double> got = values(q);
    for (uint64_t i = 0; i < N; ++i) ASSERT_TRUE(samebits(got[i], x[i] * y[i] + 3.0)) << i;
    q->Vdelete();
    // a kept operand and a constant: a new vector, its pages faulted in
    // first, written in blocks
    t_vecnum* h = tabnum_division_coef(a, 0, doublcoef(3.0), 1).vector;
    ASSERT_NE(h, static_cast<t_vecnum*>(a));
    const std::vector<double> third = values(h);
    for (uint64_t i = 0; i < N; ++i) ASSERT_TRUE(samebits(third[i], x[i] / 3.0)) << i;
    h->Vdelete();
    // a constant on the left, into a new vector
    t_vecnum* s = coef_pow_tabnum(doublcoef(2.0), 1, a, 0).vector;
    const std::vector<double> pw = values(s);
    for (uint64_t i = 0; i < N; ++i) ASSERT_TRUE(within_vmath(pw[i], std::pow(2.0, x[i]))) << i;
    s->Vdelete();
  }
  a->Vdelete();
  b->Vdelete();
}

// A costly function has the workers from its second piece on: the caller
// measures the first piece alone, and only that one is begun before helpers
// are posted (each piece sleeps a millisecond, ten grains).
TEST_F(VecnumBlocks, ACostlyFunctionTakesTheWorkersAfterItsFirstPiece) {
  const int n = zlk_test_scheduler();
  if (n < 2) GTEST_SKIP() << "one processor: no worker to help";
  t_test_availablecpu all(n);
  t_test_gcpu workers(n);
  VELTA_setloadaware(false);  // whatever else the machine runs
  struct t_count {
    std::atomic<uint64_t> alone{0}, all{0};
  } count;
  auto slow = [](void* d, uint64_t b, uint64_t e) {
    auto* c = static_cast<t_count*>(d);
    if (VELTA_postedtasks() == 0) c->alone += e - b;
    c->all += e - b;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  const uint64_t len = 128 * ZLK_VECNUM_BLOCK + 5;
  VELTA_resetpostedtasks();
  zlk_vecnum_blocks(len, slow, &count);
  VELTA_setloadaware(true);
  EXPECT_GT(VELTA_postedtasks(), 0);
  EXPECT_EQ(count.all.load(), len);
  EXPECT_EQ(count.alone.load(), ZLK_VECNUM_BLOCK);
}

TEST_F(VecnumBlocks, SumsStayInIndexOrder) {
  // 1 and then many tiny terms: each addition rounds, as the plain sum does
  std::vector<double> x(N, 1e-16);
  x[0] = 1;
  t_vecnumdbl* v = vec(x);
  double s = -1;
  {
    t_test_gcpu workers(4);
    v->sum(s);
  }
  EXPECT_EQ(s, 1.0);
  const std::vector<double> y = uniform(N, -1, 1, 4);
  t_vecnumdbl* w = vec(y);
  double want = 0;
  for (double t : y) want += t;
  w->sum(s);
  EXPECT_TRUE(samebits(s, want));
  v->Vdelete();
  w->Vdelete();
  // every count around the loop's steps of 8 and its distance of fetching
  // ahead, on terms of magnitudes 1e-20 to 1e20 whose sum any other order
  // or grouping changes
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> expo(-20, 20);
  for (uint64_t n : {0, 1, 7, 8, 9, 15, 519, 520, 521, 527, 528, 529, 4096 + 3, (int)N}) {
    std::vector<double> z(n);
    for (auto& t : z) t = mant(rng) * std::pow(10.0, expo(rng));
    double plain = 0;
    for (double t : z) plain += t;
    EXPECT_TRUE(samebits(zlk_vecnum_sum_dbl(z.data(), n), plain)) << n;
    t_vecnumdbl* u = vec(z);
    u->sum(s);
    EXPECT_TRUE(samebits(s, plain)) << n;
    u->Vdelete();
  }
}

}  // namespace
