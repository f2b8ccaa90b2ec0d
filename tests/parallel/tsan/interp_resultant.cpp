// Resultants of integer series by primes on the scheduler's workers: the
// primes of a bivariate resultant at once, and in three variables the primes
// and each prime's points, the points on the workers' copies of the level
// buffers; every value against the one computed on one processor. Run under
// ThreadSanitizer in a process of its own, since the kernel starts once per
// process.
#include <gtest/gtest.h>
#include <string>
#include "algebra/resultant/resultant.h"
#include "parallel/tsan/interp_tsan.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

TEST(InterpResultant, ParallelPrimesAndPointsMatchOneProcessor) {
  interp_tsan_start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(zlk_get_gcpu(), 1) << "the primes need more than one processor to run as jobs";
  const std::string cpus = std::to_string(zlk_get_gcpu());
  interp_tsan_run("_modenum = NUMRATMP$ a = x-(1+y)^41$ b = x^3+y$");
  interp_tsan_run("c = x^4+3*y^2*z*x^2-7*z^3*x+y^3+2$ d = 2*x^3+y*z^2*x+5*y-z$");
  interp_tsan_run("u = 1073741827*x^3+y*z*x+1$ v = x^3+y+z$");
  interp_tsan_run("r2 = resultant(a, b, x)$ r3 = resultant(c, d, x)$ ru = resultant(u, v, x)$");
  EXPECT_GE(resultant_mpz_laststats().parallel_levels, 1);
  interp_tsan_run("_cpu = 1$ s2 = resultant(a, b, x)$ s3 = resultant(c, d, x)$ su = resultant(u, v, x)$");
  interp_tsan_run(("_cpu = " + cpus + "$").c_str());
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("r2 - s2;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("r3 - s3;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("ru - su;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("r2 - ((1+y)^123 + y);")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);
}
