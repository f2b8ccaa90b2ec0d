// Poisson brackets typed as script text over several canonical pairs, whose
// contributions run as parallel items: plain, under a monomial truncation,
// and with pair coefficients in the truncated variable. Each gives what the
// same bracket gives on one processor. Run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <string>
#include "parallel/tsan/interp_tsan.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

TEST(InterpBracket, ParallelBracketsMatchTheSequentialOnes) {
  interp_tsan_start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(zlk_get_gcpu(), 1) << "the bracket needs more than one processor to run its pairs as items";
  const std::string cpus = std::to_string(zlk_get_gcpu());
  interp_tsan_run("w = q1 + p1 + q2 + p2 + q3 + p3$"
      "canonvar((q1, q1, p1, 2), (q2, q1^2, p2, 1), (q3, p3))$"
      "f = (1 + q1 + p1 + q2 + p2 + q3 + p3)^5$ g = (1 - q1 + 2*p1 + q2 - p2 + q3)^5$"
      "T = ({q1, 3})$");
  interp_tsan_run("a = {f, g}$ usetrmon(T)$ b = #[f, g]$ efftrmon$");
  EXPECT_EQ(zlk_errorflag(), 0);
  interp_tsan_run("_cpu = 1$ s = {f, g}$ usetrmon(T)$ t = #[f, g]$ efftrmon$");
  interp_tsan_run(("_cpu = " + cpus + "$").c_str());
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("a - s;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("b - t;")), "0");
  EXPECT_NE(interp_tsan_trimmed(interp_tsan_run("t;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);
}
