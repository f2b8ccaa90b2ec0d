#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>
#include "loaded_libraries.h"
#include "numeric/matrices/lapack_ref.h"
#include "runtime/standin.h"

namespace {

// LAPACK (and the BLAS under it) is not among the kernel's own dependencies:
// it comes on first use with all its entry points, from the library and not
// the kernel; a file that is not there, or that lacks the entry points, is
// run-time error 254 and no entry point is handed out.
TEST(LapackLib, LoadsOnFirstUseAndReportsAMissingLibrary) {
  const std::vector<std::string> needed = object_needed(reinterpret_cast<void*>(&zlk_lapacklib));
  ASSERT_FALSE(needed.empty());
  for (const std::string& n : needed)
    for (const char* lib : {"lapack", "blas"}) EXPECT_EQ(n.find(lib), std::string::npos) << n;

  const t_lapacklib* lib = nullptr;
  EXPECT_TRUE(quiet([&] { lib = zlk_lapacklib(); }));
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(zlk_lapacklib_loaded());
  EXPECT_EQ(zlk_lapacklib(), lib);
  for (void* f : {reinterpret_cast<void*>(lib->dgetrf), reinterpret_cast<void*>(lib->dgetri),
                  reinterpret_cast<void*>(lib->zgetrf), reinterpret_cast<void*>(lib->zgetri),
                  reinterpret_cast<void*>(lib->dgeev), reinterpret_cast<void*>(lib->zgeev)}) {
    Dl_info info{};
    ASSERT_NE(dladdr(f, &info), 0);
    EXPECT_EQ(std::string(info.dli_fname).find("zelkcore"), std::string::npos) << info.dli_fname;
  }
  // the entry points work: the LU factors of [[4, 3], [6, 3]] with the rows swapped
  double a[4] = {4, 6, 3, 3};
  int n = 2, ipiv[2] = {0, 0}, info = -1;
  lib->dgetrf(&n, &n, a, &n, ipiv, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(ipiv[0], 2);
  EXPECT_DOUBLE_EQ(a[0], 6);
  EXPECT_DOUBLE_EQ(a[1], 4.0 / 6);
  EXPECT_DOUBLE_EQ(a[3], 3 - 4.0 / 6 * 3);
  // a refused argument goes through LAPACK's error handler, which returns to
  // the routine instead of stopping the process (with status 0): the child
  // ends with the status that says which info came back. It ends at once:
  // the forked child has no worker threads, and a leak check at its exit
  // would report what the threads of earlier tests hold.
  const int negative = -1;
  // the workers of earlier tests may be running: a forked child would see
  // their memory as leaked, so the child starts afresh
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto refused = [&](auto call, int expected) {
    int got = 0;
    call(got);
    _exit(got == expected ? 7 : 8);
  };
  EXPECT_EXIT(refused([&](int& i) { lib->dgetrf(&negative, &n, a, &n, ipiv, &i); }, -1),
              testing::ExitedWithCode(7), "");
  EXPECT_EXIT(refused(
                  [&](int& i) {
                    double wr[2], wi[2], vl[2], vr[2], work[6];
                    const int lwork = 6, one = 1;
                    lib->dgeev("N", "N", &negative, a, &n, wr, wi, vl, &one, vr, &one, work, &lwork, &i, 1, 1);
                  },
                  -3),
              testing::ExitedWithCode(7), "");

  const struct {
    const char* file;
  } cases[] = {{"libzelk-no-such-library.so.1"}, {"libm.so.6"}};
  for (const auto& c : cases) {
    t_lapacklib other{};
    bool loaded = true;
    EXPECT_TRUE(raises(254, [&] { loaded = zlk_lapacklib_load(c.file, other); })) << c.file;
    EXPECT_FALSE(loaded) << c.file;
    EXPECT_EQ(other.dgetrf, nullptr) << c.file;
    EXPECT_TRUE(last_error_text().find(c.file) != std::string::npos) << last_error_text();
  }
}

}  // namespace
