// Start-up happens once per process, so a test that needs the started kernel
// runs its checks in a child with a fresh home folder. The child exits with 0
// when every check passed, or with a code that names the failed one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "parallel/velta.h"

// check(home) runs in the child and must end it with exit().
template <class Check>
void expect_child_passes(Check&& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char dir[] = "/tmp/zlkchildXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string home = dir;
  EXPECT_EXIT(check(home.c_str()), testing::ExitedWithCode(0), "");
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  EXPECT_FALSE(ec) << ec.message();
}

// The same for a check that compares parallel paths with sequential ones:
// skipped only where the scheduler has a single worker, since nothing there
// runs in parallel. A pinned run has the workers of every processor online.
template <class Check>
void expect_parallel_child_passes(Check&& check) {
  if (VELTA_getworkercount() < 2) GTEST_SKIP() << "one processor online: the scheduler has a single worker";
  expect_child_passes(check);
}

// The workers a test asks for, cut to those of the scheduler where it has
// fewer: _cpu refuses more than it has (range error), and a comparison of one
// worker with several then compares one with the most there are.
inline int child_workers(int wanted) { return std::min(wanted, VELTA_getworkercount()); }
// The setting of as many of them, as a script writes it.
inline std::string child_workers_setting(int wanted) { return "_cpu = " + std::to_string(child_workers(wanted)) + "$"; }
