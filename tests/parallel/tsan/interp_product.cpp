// A series product typed as script text, large enough to run as jobs on the
// scheduler's workers: the interpreter's thread and the workers share the
// destination terms, the contexts and the error flag. Run under ThreadSanitizer
// in a process of its own, since the kernel starts once per process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "language/interp/parse_entry.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_path.h"
#include "startup/zlk_startup.h"
#include "runtime/zlk_state.h"
#include "series/polparith.h"
#include "series/polyarith.h"
#include "runtime/capture.h"

namespace {

// What the statements print.
std::string run(const char* text) {
  return capture_stdout([&] { zelk(text); });
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}

}  // namespace

TEST(InterpProduct, ParallelProductsMatchTheSequentialOne) {
  char home[] = "/tmp/zelk_tsan.XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  setenv("HOME", home, 1);
  zlk_findzelkdir(nullptr);
  zelk_init(1, 0);
  ASSERT_GT(g_cpu, 1) << "the product needs more than one processor to run as jobs";
  run("a = (1+x+y+z+t)^10$ b = (1-x+y-z+2*t)^12$");

  // the list kernel as jobs, the flat kernel as jobs, then the list kernel on
  // one processor
  g_zlk_polymul_flat = false;
  g_zlk_polymul_paths.reset();
  run("p = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  g_zlk_polymul_paths.reset();
  run("f = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.flat.load(), 0);
  const std::string cpus = std::to_string(g_cpu);
  g_zlk_polymul_flat = false;
  g_zlk_polymul_paths.reset();
  run("_cpu = 1$ s = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.seq.load(), 0);
  EXPECT_EQ(g_zlk_polymul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  run(("_cpu = " + cpus + "$").c_str());
  EXPECT_EQ(zlk_errorflag(), 0);

  EXPECT_EQ(trimmed(run("p - s;")), "0");
  EXPECT_EQ(trimmed(run("f - s;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // the dense representation: its flat product as jobs, then its cell
  // kernel and its sums as jobs
  g_zlk_polpmul_paths.reset();
  run("_mode = POLP$ d = a*b$ _mode = POLY$");
  EXPECT_GT(g_zlk_polpmul_paths.flat.load(), 0);
  const int64_t leaves = g_zlk_polpadd_parleaves;
  g_zlk_polpadd_parleaves = 0;
  g_zlk_polymul_flat = false;
  g_zlk_polpmul_paths.reset();
  run("_mode = POLP$ c = a*b$ e = c + (a + 2*b)*a$ _mode = POLY$");
  EXPECT_GT(g_zlk_polpmul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  g_zlk_polpadd_parleaves = leaves;
  EXPECT_EQ(trimmed(run("d - s;")), "0");
  EXPECT_EQ(trimmed(run("c - s;")), "0");
  EXPECT_EQ(trimmed(run("e - s - a^2 - 2*a*b;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);
}
