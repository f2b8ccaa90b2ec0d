// Printed forms of the computation timers.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <thread>
#include "runtime/console/zlk_time.h"

namespace {

template <class F>
std::string printed(F f) {
  // One temporary file serves for writing and reading, so it has to be rewound between the two.
  FILE* s = tmpfile();
  f(s);
  std::string r;
  rewind(s);
  for (int c; (c = fgetc(s)) != EOF;) r += char(c);
  fclose(s);
  return r;
}

TEST(Timer, PrintedParts) {
  // Hours and minutes appear only when needed: 3725 s is 1h, 02m and 05 s, while 5 s shows seconds
  // alone. Microseconds are cut to milliseconds, not rounded: 999 gives .000 and 1000 gives .001.
  struct {
    t_zlk_timeval t;
    const char* want;
  } const cases[] = {
      {{3725, 500000}, "<label> 1h02m05.500s  - "}, {{75, 0}, "<label> 01m15.000s  - "},
      {{5, 0}, "<label> 05.000s  - "},            {{0, 999}, "<label> 00.000s  - "},
      {{3600, 0}, "<label> 1h00m00.000s  - "},    {{60, 1000}, "<label> 01m00.001s  - "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed([&](FILE* f) { time_printpart(f, "<label>", c.t); }), c.want) << c.t.sec;
}

TEST(Timer, DifferenceBorrowsASecond) {
  // The start comes first: 12.1 s less 10.9 s is 1.2 s.
  const t_zlk_timeval d = time_diff({10, 900000}, {12, 100000});
  EXPECT_EQ(d.sec, 1);
  EXPECT_EQ(d.usec, 200000);
}

TEST(Timer, CpuShare) {
  // The share is user plus system time over wall time: (1 + 0.5) / 2 is 75%. Several threads can
  // pass 100%, and a zero wall time gives 0 instead of a division.
  struct {
    t_zlk_timeval user, wall, sys;
    const char* want;
  } const cases[] = {
      {{1, 0}, {0, 0}, {1, 0}, "(  0.00% CPU)"},
      {{1, 0}, {2, 0}, {0, 500000}, "( 75.00% CPU)"},
      {{3, 0}, {1, 0}, {1, 0}, "(400.00% CPU)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed([&](FILE* f) { time_printcpu(f, c.user, c.wall, c.sys); }), c.want);
}

// A thread that never started its timer reads zeros.
TEST(Timer, TotalsWithoutAStart) {
  // Starting from -1 shows that the zeros were really written.
  double u = -1, w = -1, s = -1;
  std::thread([&] { time_total(&u, &w, &s); }).join();
  EXPECT_EQ(u, 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(s, 0);
}

}  // namespace
