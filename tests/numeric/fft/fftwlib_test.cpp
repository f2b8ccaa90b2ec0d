#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "loaded_libraries.h"
#include "numbers/libs/libs.h"
#include "numeric/fft/fft.h"
#include "runtime/capture.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

#ifdef ZELK_HAVE_FFTW
// A started kernel has not mapped FFTW; the first transform long enough for it
// loads it, and agrees with the kernel's own transform to rounding.
void fftw_on_first_transform(const char* home) {
  child_start_kernel(home, true);
  for (const char* lib : {"libfftw3"}) CHILD_EXPECT(!library_mapped(lib), lib);
  CHILD_EXPECT(zlk_fftwlib_ifloaded() == nullptr, "entries found before any use");
  const int n = 1 << 16;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> x(2 * (size_t)n), y;
  for (double& v : x) v = u(rng);
  y = x;
  fft_dbl(n, x.data());
  fft_radix2(y.data(), n, -1, 6.28318530717959);
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(x[i] - y[i]));
  CHILD_EXPECT(worst < 1e-9, "the transforms differ");
  CHILD_EXPECT(library_mapped("libfftw3"), "FFTW not loaded by the transform");
  CHILD_EXPECT(zlk_fftwlib_ifloaded() != nullptr, "no entries after the transform");
  exit(0);
}
#endif

TEST(FftwLibDeathTest, LoadedOnTheFirstLongTransformOfAStartedKernel) {
#ifdef ZELK_HAVE_FFTW
  expect_child_passes(fftw_on_first_transform);
#else
  GTEST_SKIP() << "no FFTW in this build";
#endif
}

// The kernel library does not ask for FFTW when it is mapped; the entries are
// FFTW's own and none of the kernel's entries under FFTW's names is exported.
// A file that is not there, or lacks an entry point, is warning 51 with its
// name and the loader's reason, and no entry point is handed out.
TEST(FftwLib, EntriesAreTheLibrarysAndAMissingOneIsAWarning) {
#ifdef ZELK_HAVE_FFTW
  for (const std::string& n : object_needed(reinterpret_cast<void*>(&zlk_fftwlib_load)))
    EXPECT_EQ(n.find("fftw"), std::string::npos) << n;
  // A call the table of entries misses is left to the loader, which finds no
  // such name at start and ends the process at the first call.
  const std::vector<std::string> left = object_undefined(reinterpret_cast<void*>(&zlk_fftwlib_load));
  ASSERT_FALSE(left.empty());
  for (const std::string& n : left)
    for (const char* prefix : {"fftw_"})
      EXPECT_NE(n.rfind(prefix, 0), 0u) << n;
  std::vector<double> x(2 << 16, 0.5);
  fft_dbl(1 << 16, x.data());
  const t_fftwlib* lib = zlk_fftwlib_ifloaded();
  ASSERT_NE(lib, nullptr);
  for (void* f : {reinterpret_cast<void*>(lib->fftw_plan_dft), reinterpret_cast<void*>(lib->fftw_init_threads)}) {
    Dl_info info{};
    ASSERT_NE(dladdr(f, &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libfftw3"), std::string::npos) << info.dli_fname;
  }
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "fftw_plan_dft"), nullptr);
  const struct {
    const char* file;
    const char* why;
  } cases[] = {{"libzelk-no-such-library.so.1", "cannot open shared object file"},
               {"libm.so.6", "undefined symbol: fftw_init_threads"}};
  for (const auto& c : cases) {
    t_fftwlib other{};
    bool loaded = true;
    const std::string said = capture_warnings([&] { loaded = zlk_fftwlib_load(c.file, other); });
    EXPECT_FALSE(loaded) << c.file;
    EXPECT_EQ(other.fftw_plan_dft, nullptr) << c.file;
    EXPECT_NE(said.find(c.file), std::string::npos) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
  }
  EXPECT_EQ(zlk_fftwlib_ifloaded(), lib);
#else
  GTEST_SKIP() << "no FFTW in this build";
#endif
}

}  // namespace
