// Poisson brackets typed as script text over several canonical pairs, whose
// contributions run as parallel items: plain, under a monomial truncation,
// and with pair coefficients in the truncated variable. Each gives what the
// same bracket gives on one processor. Run under ThreadSanitizer in a process
// of its own, since the kernel starts once per process.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_path.h"
#include "runtime/zlk_state.h"
#include "startup/zlk_startup.h"

namespace {
std::string run(const char* text) {
  return capture_stdout([&] { zelk(text); });
}
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}
}  // namespace

TEST(InterpBracket, ParallelBracketsMatchTheSequentialOnes) {
  char home[] = "/tmp/zelk_tsan.XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  setenv("HOME", home, 1);
  zlk_findzelkdir(nullptr);
  zelk_init(1, 0);
  ASSERT_GT(g_cpu, 1) << "the bracket needs more than one processor to run its pairs as items";
  const std::string cpus = std::to_string(g_cpu);
  run("w = q1 + p1 + q2 + p2 + q3 + p3$"
      "canonvar((q1, q1, p1, 2), (q2, q1^2, p2, 1), (q3, p3))$"
      "f = (1 + q1 + p1 + q2 + p2 + q3 + p3)^5$ g = (1 - q1 + 2*p1 + q2 - p2 + q3)^5$"
      "T = ({q1, 3})$");
  run("a = {f, g}$ usetrmon(T)$ b = #[f, g]$ efftrmon$");
  EXPECT_EQ(zlk_errorflag(), 0);
  run("_cpu = 1$ s = {f, g}$ usetrmon(T)$ t = #[f, g]$ efftrmon$");
  run(("_cpu = " + cpus + "$").c_str());
  EXPECT_EQ(trimmed(run("a - s;")), "0");
  EXPECT_EQ(trimmed(run("b - t;")), "0");
  EXPECT_NE(trimmed(run("t;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);
}
