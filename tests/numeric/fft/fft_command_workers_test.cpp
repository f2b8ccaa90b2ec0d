// The spectra of fft and the signals of ifft are the same bits on 1 to 8
// workers: random signals from below the size where the transform goes over
// the workers to past the size where the passes around it do, flat and
// weighted, from the origin 0 and from another.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "coef/coefnum_testing.h"
#include "numeric/vectors/vecnum_fft.h"
#include "numeric/vectors/vecnum_testing.h"
#include "parallel/sched_fixture.h"

namespace {

class FftCommandWorkers : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
    ctx.setModenum(NUMDBL);
  }
  void TearDown() override {
    zlk_seterrorflag(0);
    VecnumWorld::TearDown();
  }
};

// The bytes of every value of a vector of doubles or complex doubles.
std::vector<unsigned char> bytes(const t_vecnum* v, size_t width) {
  std::vector<unsigned char> b(v->getSize() * width);
  std::memcpy(b.data(), v->getData(), b.size());
  return b;
}

struct t_run {
  std::vector<unsigned char> s, f, re, im;
};

}  // namespace

TEST_F(FftCommandWorkers, SameBitsOnEveryCount) {
  zlk_test_scheduler();
  t_cctx::setcouldbeparallel();
  const struct {
    size_t n;
    double step, origin, turn;
    int window;
  } cases[] = {{(size_t(1) << 16) - 1, 1, 0.2, 1, 0},
               {size_t(1) << 16, 1, 0, 2 * 3.141592653589793, 0},
               {(size_t(1) << 17) + 5, 0.5, 0.3, 1, 1},
               {size_t(1) << 18, 1, 0, 2 * 3.141592653589793, 0},
               {size_t(1) << 19, 0.25, -1.5, 1, 2}};
  std::mt19937_64 g(161);
  std::uniform_real_distribution<double> u(-1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " window " << c.window << " origin " << c.origin);
    std::vector<double> x(c.n), y(c.n);
    for (size_t i = 0; i < c.n; ++i) x[i] = u(g), y[i] = u(g);
    t_vecnumdbl* re = vec(x);
    t_vecnumdbl* im = vec(y);
    std::vector<t_run> runs;
    for (int workers : {1, 2, 3, 4, 6, 8}) {
      t_test_gcpu count(workers);
      t_vecnum *s = nullptr, *f = nullptr, *a = nullptr, *b = nullptr;
      ASSERT_TRUE(zlk_fft(&ctx, re, im, s, f, dblc(c.step), dblc(c.origin), dblc(c.turn), c.window));
      ASSERT_TRUE(zlk_ifft(&ctx, s, a, b, dblc(c.step), dblc(c.origin)));
      runs.push_back({bytes(s, 2 * sizeof(double)), bytes(f, sizeof(double)), bytes(a, sizeof(double)),
                      bytes(b, sizeof(double))});
      for (t_vecnum* v : {s, f, a, b}) v->Vdelete();
    }
    for (size_t k = 1; k < runs.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "run " << k);
      EXPECT_TRUE(runs[k].s == runs[0].s);
      EXPECT_TRUE(runs[k].f == runs[0].f);
      EXPECT_TRUE(runs[k].re == runs[0].re);
      EXPECT_TRUE(runs[k].im == runs[0].im);
    }
    re->Vdelete();
    im->Vdelete();
  }
}
