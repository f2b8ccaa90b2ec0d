// The sum of a named vector, and the functions of one named vector of machine
// numbers, read the vector where it is: no copy of its elements is made, as
// the peak of the process's resident memory shows.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// The kB of a line of the process's status ("VmRSS:", "VmHWM:"), -1 without it.
long status_kb(const char* key) {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, key, strlen(key))) kb = strtol(line + strlen(key), nullptr, 10);
  fclose(f);
  return kb;
}
// The peak of the resident memory brought down to what is resident now.
bool reset_peak() {
  FILE* f = fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool written = fputs("5", f) >= 0;
  return fclose(f) == 0 && written;
}

TEST(SumCommand, ANamedVectorIsSummedWhereItIs) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    // 32 MB of elements, each one written
    child_run("vnumR v([1:4000000])$ v = v + 1$", 10);
    const char* sums[] = {"s = sum(v)$", "s = sum(v, \"kahan\")$", "s = sum(v) + sum(v)$"};
    int code = 11;
    for (const char* text : sums) {
      if (!reset_peak()) exit(0);  // a system without the reset: nothing to measure
      const long rss = status_kb("VmRSS:");
      child_run(text, code++);
      const long peak = status_kb("VmHWM:");
      // a copy of the elements would have added 32 MB
      child_check(rss > 0 && peak > 0 && peak - rss < 8 * 1024, code++);
    }
    child_check(child_printed("s;").find(" 8000000") != std::string::npos, 30);
    exit(0);
  });
}

TEST(OneOperandFunctions, ANamedMachineVectorIsReadWhereItIs) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    // 64 MB of complex elements, 32 MB of real ones, each one written
    child_run("vnumC z([1:4000000])$ z = z + 2*i$ vnumR v([1:4000000])$ v = v + 1$", 10);
    // each result is a new vector of 32 MB; a copy of the operand made first
    // would have added its 64 or 32 MB
    const struct {
      const char* text;
      long most_kb;
    } cases[] = {{"w = abs(z)$", 48 * 1024}, {"w = imag(z)$", 48 * 1024}, {"w = 0$ w = sin(v)$", 40 * 1024},
                 {"w = 0$ w = exp(v)$", 40 * 1024}};
    int code = 11;
    for (const auto& c : cases) {
      if (!reset_peak()) exit(0);
      const long rss = status_kb("VmRSS:");
      child_run(c.text, code++);
      const long peak = status_kb("VmHWM:");
      child_check(rss > 0 && peak > 0 && peak - rss < c.most_kb, code++);
    }
    child_check(child_printed("w[3];").find("2.718281828") != std::string::npos, 30);
    exit(0);
  });
}

}  // namespace
