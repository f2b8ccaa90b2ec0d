#include <gtest/gtest.h>
#include <dlfcn.h>
#include "runtime/standin.h"
#include "scscp/xmllib.h"

namespace {

// The library comes on first use with its entry points, once; a file that is
// not there, or that lacks the entry points, is run-time error 254 and no
// entry point is handed out.
TEST(XmlLib, LoadsOnFirstUseAndReportsAMissingLibrary) {
  const t_xmllib* lib = nullptr;
  EXPECT_TRUE(quiet([&] { lib = zlk_xmllib(); }));
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(zlk_xmllib_loaded());
  EXPECT_NE(lib->checkversion, nullptr);
  EXPECT_NE(lib->cleanupparser, nullptr);
  EXPECT_EQ(zlk_xmllib(), lib);
  // the entry point is the library's own, not one of the kernel
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(lib->cleanupparser), &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("libxml2"), std::string::npos) << info.dli_fname;

  const struct {
    const char* file;
  } cases[] = {{"libzelk-no-such-library.so.1"}, {"libm.so.6"}};
  for (const auto& c : cases) {
    t_xmllib other{};
    bool loaded = true;
    EXPECT_TRUE(raises(254, [&] { loaded = zlk_xmllib_load(c.file, other); })) << c.file;
    EXPECT_FALSE(loaded) << c.file;
    EXPECT_TRUE(last_error_text().find(c.file) != std::string::npos) << last_error_text();
  }
}

}  // namespace
