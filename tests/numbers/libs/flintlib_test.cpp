#include <gtest/gtest.h>
#include <dlfcn.h>
#include <string>
#include <vector>
#include "loaded_libraries.h"
#include "numbers/libs/flintlib.h"
#include "runtime/capture.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

#ifdef ZELK_HAVE_FLINT
// A started kernel has not mapped FLINT nor the libraries under it; the first
// factorization loads it and gives FLINT's answer.
void flint_on_first_factorization(const char* home) {
  child_start_kernel(home, true);
  for (const char* lib : {"libflint", "libntl", "libgf2x"}) CHILD_EXPECT(!library_mapped(lib), lib);
  CHILD_EXPECT(zlk_flintlib_ifloaded() == nullptr, "entries found before any use");
  // three factors whose product is x^4-1: its irreducible ones
  CHILD_EXPECT(child_printed("_modenum = NUMRATMP$ coef_factor(x^4-1, F, E)$ size(F, 1);") == "\t 3", "factors");
  CHILD_EXPECT(child_printed("F[1]*F[2]*F[3]-(x^4-1);") == "0", "product of the factors");
  CHILD_EXPECT(library_mapped("libflint"), "FLINT not loaded by the factorization");
  CHILD_EXPECT(zlk_flintlib_ifloaded() != nullptr, "no entries after the factorization");
  exit(0);
}
#endif

TEST(FlintLibDeathTest, LoadedOnTheFirstFactorizationOfAStartedKernel) {
#ifdef ZELK_HAVE_FLINT
  expect_child_passes(flint_on_first_factorization);
#else
  GTEST_SKIP() << "no FLINT in this build";
#endif
}

// The kernel library does not ask for FLINT when it is mapped; the entries are
// FLINT's own, and the kernel's entries under FLINT's names stay its own (none
// is exported). A file that is not there, or lacks an entry point, is warning
// 51 with its name, and no entry point is handed out.
TEST(FlintLib, EntriesAreTheLibrarysAndAMissingOneIsAWarning) {
#ifdef ZELK_HAVE_FLINT
  for (const std::string& n : object_needed(reinterpret_cast<void*>(&zlk_flint_ready)))
    for (const char* lib : {"flint", "ntl", "gf2x"}) EXPECT_EQ(n.find(lib), std::string::npos) << n;
  // A call the table of entries misses is left to the loader, which finds no
  // such name at start and ends the process at the first call.
  const std::vector<std::string> left = object_undefined(reinterpret_cast<void*>(&zlk_flint_ready));
  ASSERT_FALSE(left.empty());
  for (const std::string& n : left)
    for (const char* prefix : {"fmpz", "fmpq", "nmod", "flint", "_fmpz", "_fmpq", "_nmod", "__flint", "n_", "thread_pool"})
      EXPECT_NE(n.rfind(prefix, 0), 0u) << n;
  ASSERT_TRUE(zlk_flint_ready());
  const t_flintlib* lib = zlk_flintlib_ifloaded();
  ASSERT_NE(lib, nullptr);
  for (void* f : {reinterpret_cast<void*>(lib->fmpz_poly_mul), reinterpret_cast<void*>(lib->nmod_poly_gcd),
                  reinterpret_cast<void*>(lib->fmpz_mat_det)}) {
    Dl_info info{};
    ASSERT_NE(dladdr(f, &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libflint"), std::string::npos) << info.dli_fname;
  }
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "fmpz_poly_mul"), nullptr);

  // the warning names the file and gives the loader's reason
  const struct {
    const char* file;
    const char* why;
  } cases[] = {{"libzelk-no-such-library.so.1", "cannot open shared object file"},
               {"libm.so.6", "undefined symbol: __flint_set_memory_functions"}};
  for (const auto& c : cases) {
    t_flintlib other{};
    bool loaded = true;
    const std::string said = capture_warnings([&] { loaded = zlk_flintlib_load(c.file, other); });
    EXPECT_FALSE(loaded) << c.file;
    EXPECT_EQ(other.fmpz_poly_mul, nullptr) << c.file;
    EXPECT_NE(said.find(c.file), std::string::npos) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
  }
  EXPECT_EQ(zlk_flintlib_ifloaded(), lib);
#else
  EXPECT_FALSE(zlk_flint_ready());
#endif
}

}  // namespace
