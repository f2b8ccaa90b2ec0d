// Every quoted include under kernel/ must point down the layer order written in
// kernel/layers.txt (or stay inside its own folder), apart from the listed
// exceptions; an exception that no longer matches an include fails as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct t_layers {
  std::vector<std::string> order;                       // bottom first
  std::set<std::pair<std::string, std::string>> except;  // (file, header)
  std::vector<std::string> problems;                     // malformed lines
};

t_layers read_layers(const fs::path& file) {
  t_layers l;
  std::ifstream in(file);
  std::string line;
  bool exceptions = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    if (line == "exceptions:") {
      exceptions = true;
      continue;
    }
    std::istringstream words(line);
    std::string a, b, extra;
    words >> a >> b >> extra;
    if (!exceptions && b.empty())
      l.order.push_back(a);
    else if (exceptions && !b.empty() && extra.empty())
      l.except.insert({a, b});
    else
      l.problems.push_back("layers.txt:" + std::to_string(n) + ": " + line);
  }
  return l;
}

// The layer of a path relative to kernel/: the longest listed folder it lies in.
int layer_of(const std::vector<std::string>& order, const std::string& rel) {
  int best = -1;
  size_t len = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& d = order[i];
    if (rel.size() > d.size() && rel.compare(0, d.size(), d) == 0 && rel[d.size()] == '/' && d.size() > len) {
      best = (int)i;
      len = d.size();
    }
  }
  return best;
}

struct t_include {
  std::string file;  // relative to kernel/
  int line;
  std::string header;
};

// The quoted header of an include line, or "" for any other line.
std::string quoted_include(const std::string& text) {
  size_t p = text.find_first_not_of(" \t");
  if (p == std::string::npos || text[p] != '#') return "";
  p = text.find_first_not_of(" \t", p + 1);
  if (p == std::string::npos || text.compare(p, 7, "include") != 0) return "";
  p = text.find_first_not_of(" \t", p + 7);
  if (p == std::string::npos || text[p] != '"') return "";
  const size_t end = text.find('"', p + 1);
  return end == std::string::npos ? "" : text.substr(p + 1, end - p - 1);
}

std::vector<t_include> kernel_includes(const fs::path& kernel) {
  std::vector<t_include> all;
  for (const auto& e : fs::recursive_directory_iterator(kernel)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".c" && ext != ".y" && ext != ".inc") continue;
    const std::string rel = fs::relative(e.path(), kernel).generic_string();
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      const std::string h = quoted_include(text);
      if (!h.empty()) all.push_back({rel, n, h});
    }
  }
  std::sort(all.begin(), all.end(), [](const t_include& a, const t_include& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return all;
}

const fs::path kKernel = fs::path(ZELK_SOURCE_DIR) / "kernel";

}  // namespace

TEST(Layers, ListIsWellFormed) {
  t_layers l = read_layers(kKernel / "layers.txt");
  EXPECT_TRUE(l.problems.empty()) << l.problems.front();
  ASSERT_FALSE(l.order.empty());
  std::set<std::string> seen;
  for (const std::string& d : l.order) {
    EXPECT_TRUE(seen.insert(d).second) << d << " is listed twice";
    EXPECT_TRUE(fs::is_directory(kKernel / d)) << d << " is not a folder of kernel/";
  }
}

TEST(Layers, IncludesPointDownTheOrder) {
  t_layers l = read_layers(kKernel / "layers.txt");
  std::set<std::pair<std::string, std::string>> used;
  std::ostringstream bad;
  for (const t_include& i : kernel_includes(kKernel)) {
    const int from = layer_of(l.order, i.file);
    if (from < 0) {
      bad << "kernel/" << i.file << " lies in no listed layer\n";
      continue;
    }
    // An include without a folder names a file beside the includer or a
    // generated header of the build tree.
    if (i.header.find('/') == std::string::npos) continue;
    if (!fs::exists(kKernel / i.header)) {
      bad << "kernel/" << i.file << ":" << i.line << ": " << i.header << " is no file of kernel/\n";
      continue;
    }
    const int to = layer_of(l.order, i.header);
    if (to < 0) {
      bad << "kernel/" << i.file << ":" << i.line << ": " << i.header << " lies in no listed layer\n";
      continue;
    }
    if (to <= from) continue;
    if (l.except.count({i.file, i.header})) {
      used.insert({i.file, i.header});
      continue;
    }
    bad << "kernel/" << i.file << ":" << i.line << ": " << l.order[from] << " includes " << i.header
        << " of the higher layer " << l.order[to] << "\n";
  }
  for (const auto& e : l.except)
    if (!used.count(e)) bad << "layers.txt: exception " << e.first << " " << e.second << " matches no upward include\n";
  EXPECT_EQ(bad.str(), "");
}

// The check itself: which lines count as includes, and the longest-prefix rule
// for nested layers.
TEST(Layers, QuotedIncludeReadsOnlyIncludeLines) {
  EXPECT_EQ(quoted_include("#include \"runtime/cctx.h\""), "runtime/cctx.h");
  EXPECT_EQ(quoted_include("  #  include   \"a/b.h\"  // why"), "a/b.h");
  EXPECT_EQ(quoted_include("#include <vector>"), "");
  EXPECT_EQ(quoted_include("// #include \"a/b.h\""), "");
  EXPECT_EQ(quoted_include("#define include \"a/b.h\""), "");
  EXPECT_EQ(quoted_include("#include \"unterminated"), "");
}

TEST(Layers, LayerOfTakesTheLongestListedFolder) {
  const std::vector<std::string> order = {"runtime", "language", "language/interp", "output"};
  EXPECT_EQ(layer_of(order, "runtime/zlk_error.h"), 0);
  EXPECT_EQ(layer_of(order, "language/keywords.h"), 1);
  EXPECT_EQ(layer_of(order, "language/interp/tree_run.h"), 2);
  EXPECT_EQ(layer_of(order, "languagex/a.h"), -1);
  EXPECT_EQ(layer_of(order, "output"), -1);
  EXPECT_EQ(layer_of(order, "series/serie.h"), -1);
}
