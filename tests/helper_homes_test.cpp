// The checks that every part of the kernel needs alike live in one helper
// each: the check of a hook registered at load (runtime/zlk_hook.h) and the
// report of exhausted memory (runtime/zlk_os.*). A copy written by hand
// elsewhere is named with its file and line (hooks are the files' s_ pointers).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct t_rule {
  const char* what;
  bool (*matches)(const std::string& line);
  std::vector<std::string> homes;  // files below kernel/ where it belongs
};

bool has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// A C library call of that name, not one of ours with a prefix.
bool calls(const std::string& line, const std::string& name) {
  for (size_t at = line.find(name + "("); at != std::string::npos; at = line.find(name + "(", at + 1)) {
    const char before = at ? line[at - 1] : ' ';
    if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return true;
  }
  return false;
}

const t_rule kRules[] = {
    {"hook check", [](const std::string& l) { return has(l, "if (!s_") && has(l, "zlk_iceerror(1000"); },
     {"runtime/zlk_hook.h"}},
    {"out-of-memory report", [](const std::string& l) { return has(l, "zlk_fatalerror(436"); },
     {"runtime/zlk_os.cpp"}},
    {"unchecked new", [](const std::string& l) { return has(l, "new (std::nothrow)"); }, {"runtime/zlk_os.h"}},
    {"text copy", [](const std::string& l) { return calls(l, "strdup") || calls(l, "strndup"); }, {}},
    {"formatted text", [](const std::string& l) { return calls(l, "vasprintf"); }, {"runtime/zlk_os.cpp"}},
};

}  // namespace

TEST(HelperHomes, NoHandWrittenCopies) {
  const fs::path kernel = fs::path(ZELK_SOURCE_DIR) / "kernel";
  ASSERT_TRUE(fs::is_directory(kernel));
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kernel)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    const std::string rel = fs::relative(e.path(), kernel).generic_string();
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const size_t text = line.find_first_not_of(" \t");
      if (text != std::string::npos && line.compare(text, 2, "//") == 0) continue;
      for (const t_rule& r : kRules) {
        if (!r.matches(line)) continue;
        bool home = false;
        for (const std::string& h : r.homes) home = home || rel == h;
        EXPECT_TRUE(home) << r.what << " written by hand at kernel/" << rel << ":" << n << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 0u);
}
