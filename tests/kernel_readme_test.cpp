// The kernel's map (kernel/README.md) names files and folders a newcomer will
// open: every one it names must exist, below kernel/ or the repository root,
// so that a move that leaves the page behind fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The paths a page names: text between backquotes that holds a '/' or ends in a
// file extension, without wildcards.
std::vector<std::string> named_paths(const std::string& page) {
  static const std::regex quoted("`([^`]+)`");
  static const std::regex path(R"(^[\w./-]*(/[\w.-]+/?|\.(h|cpp|y|txt|md|sh|t))$)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), quoted); it != std::sregex_iterator(); ++it) {
    const std::string s = (*it)[1].str();
    if (std::regex_match(s, path)) out.push_back(s);
  }
  return out;
}

bool exists_for(const fs::path& root, const std::string& p) {
  return fs::exists(root / "kernel" / p) || fs::exists(root / p);
}

}  // namespace

TEST(KernelReadme, PathsAreReadAsPaths) {
  const std::vector<std::string> got =
      named_paths("`coef/coefkind.h` and `kernel/layers.txt`, `tests/scripts/`, `zelk_init`, `*_startup.cpp`, "
                  "`save_env`, `console/main.cpp`");
  const std::vector<std::string> want = {"coef/coefkind.h", "kernel/layers.txt", "tests/scripts/", "console/main.cpp"};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(exists_for(ZELK_SOURCE_DIR, "coef/no_such_file.h"));
}

TEST(KernelReadme, EveryNamedPathExists) {
  const fs::path root = ZELK_SOURCE_DIR;
  std::ifstream in(root / "kernel" / "README.md");
  ASSERT_TRUE(in.good());
  std::stringstream page;
  page << in.rdbuf();
  const std::vector<std::string> paths = named_paths(page.str());
  EXPECT_FALSE(paths.empty());
  for (const std::string& p : paths) EXPECT_TRUE(exists_for(root, p)) << "kernel/README.md names " << p;
}
