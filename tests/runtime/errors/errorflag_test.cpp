#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "runtime/errors/zlk_error.h"

// Workers of a parallel loop set and test the flag concurrently.
TEST(ErrorFlag, ConcurrentSetAndClear) {
  zlk_seterrorflag(0);
  std::vector<std::thread> ts;
  for (int i = 0; i < 4; ++i) ts.emplace_back([] { for (int k = 0; k < 1000; ++k) zlk_seterrorflag(1); });
  for (auto& t : ts) t.join();
  EXPECT_EQ(zlk_errorflag(), 1);
  zlk_seterrorflag(0);
  EXPECT_EQ(zlk_errorflag(), 0);
}
