// Start-up happens once per process, so a test that needs the started kernel
// runs its checks in a child with a fresh home folder. The child exits with 0
// when every check passed, or with a code that names the failed one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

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
