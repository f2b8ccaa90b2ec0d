// Loops marked for parallel running, typed as script text: the workers run
// procedure bodies, sums, series arithmetic on private names and nested marked
// loops, each on a private context, while sharing the procedure table, the
// trees and the error flag. Run under ThreadSanitizer in a process of its own,
// since the kernel starts once per process.
#include <gtest/gtest.h>
#include <string>
#include "language/interp/parse_entry.h"
#include "parallel/tsan/interp_tsan.h"
#include "runtime/capture.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// What the statements print on standard output and on the error stream.
std::string run(const char* text) {
  return capture_kernel({{zlk_getstdout, zlk_setstdout}, {zlk_getstderr, zlk_setstderr}}, [&] { zelk(text); });
}

}  // namespace

TEST(InterpParallelFor, MarkedLoopsRunOnTheWorkers) {
  interp_tsan_start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(zlk_get_gcpu(), 1) << "the loop needs more than one processor to run on the workers";
  // The variables exist before the loops: a procedure whose globals are missing
  // runs its loops on one processor.
  run("v = x + y$");
  run("macro sq[x] { return x*x; };"
      "macro body[j] { private p; p = (1 + x + j*y)^3$ return sum k = 1 to 20 { return %sq[k] + j; }; };"
      "macro loop[n] { for m = 1 to 1 {\n"
      "//!zelk omp parallel for\n"
      "for j = 1 to n { private s; s = %body[j] + cos(j)$ }; }; return n; };"
      "macro nested[n] { for m = 1 to 1 {\n"
      "//!zelk omp parallel for\n"
      "for j = 1 to n {\n"
      "//!zelk omp parallel for\n"
      "for k = 1 to n { private s; s = %sq[j] * k$ }; }; }; return n; };"
      "macro fails[n] { for m = 1 to 1 {\n"
      "//!zelk omp parallel for\n"
      "for j = 1 to n { private s; s = %sq[j]$ if (j == 37) then { s = 1/0$ }; }; }; return n; };");
  ASSERT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(run("r = %loop[300];"), "r =                        300\n");
  EXPECT_EQ(run("r = %nested[40];"), "r =                         40\n");
  EXPECT_EQ(zlk_errorflag(), 0);
  // One iteration fails: the others stop taking values, the statement fails
  // once, and the session goes on.
  const std::string out = run("r = %fails[2000];");
  EXPECT_NE(out.find("ZELK"), std::string::npos) << out;
  EXPECT_EQ(out.find("ZELK", out.find("ZELK") + 1), std::string::npos) << "one error only:\n" << out;
  EXPECT_EQ(zlk_errorflag(), 1);
  zlk_seterrorflag(0);  // as the console does after a failed statement
  EXPECT_EQ(run("r = %loop[20];"), "r =                         20\n");
}
