// The kernel's map (kernel/README.md) names files and folders a newcomer will
// open, and what they hold. Every path it names must exist, below kernel/ or
// the repository root, so that a move that leaves the page behind fails here;
// every name it puts in backquotes must be found in a file the same paragraph,
// list item or table row names (or, when it names none, in the kernel's
// sources), so that a claim such as "the initialiser of `numbers/machine/dblcoef.cpp`"
// fails when the file no longer holds it; and its table of layers lists the
// folders of kernel/layers.txt, in that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_folders.h"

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

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of a C, C++ or grammar file without its comments (strings kept: a
// script word is often only a string of the code).
std::string without_comments(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      out += s[i++];
      while (i < s.size() && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
        out += s[i++];
      }
      if (i < s.size()) out += s[i++];
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 2;
      out += ' ';
    } else {
      out += s[i++];
    }
  }
  return out;
}

// The parts of a page a claim holds within: each list item (with its
// continuation lines), each table row, each other paragraph.
std::vector<std::string> page_items(const std::string& page) {
  static const std::regex item_start(R"(^\s*([-*]|\d+\.)\s)");
  std::vector<std::string> items;
  std::string cur;
  auto flush = [&] {
    if (cur.find_first_not_of(" \n") != std::string::npos) items.push_back(cur);
    cur.clear();
  };
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (blank || line[0] == '#' || line[0] == '|' || std::regex_search(line, item_start)) flush();
    if (blank) continue;
    cur += line + "\n";
    if (line[0] == '#' || line[0] == '|') flush();
  }
  flush();
  return items;
}

// A name in backquotes the claim check reads: an identifier, qualified or not;
// a leading '*' or a following '…' stands for any rest. A qualified name is
// found where each of its parts is (a member defined in its class's body, a
// name inside its namespace's braces).
struct t_name {
  std::string text;
  std::vector<std::regex> parts;
};

bool found_in(const t_name& n, const std::string& text) {
  for (const std::regex& p : n.parts)
    if (!std::regex_search(text, p)) return false;
  return true;
}

std::vector<t_name> named_identifiers(const std::string& item) {
  static const std::regex quoted("`([^`]+)`(…)?");
  static const std::regex ident(R"(^(\*?)([A-Za-z_]\w*(::~?[A-Za-z_]\w*)*)$)");
  std::vector<t_name> out;
  for (auto it = std::sregex_iterator(item.begin(), item.end(), quoted); it != std::sregex_iterator(); ++it) {
    std::smatch m;
    const std::string s = (*it)[1].str();
    if (!std::regex_match(s, m, ident)) continue;
    std::vector<std::string> parts;
    const std::string body = m[2].str();
    for (size_t a = 0;;) {
      const size_t b = body.find("::", a);
      parts.push_back(body.substr(a, b == std::string::npos ? b : b - a));
      if (b == std::string::npos) break;
      a = b + 2;
    }
    t_name n{s, {}};
    for (size_t k = 0; k < parts.size(); ++k) {
      const std::string before = k == 0 && m[1].length() ? "\\w*" : "\\b";
      const std::string after = k + 1 == parts.size() && (*it)[2].matched ? "\\w*" : "\\b";
      n.parts.emplace_back(before + parts[k] + after);
    }
    out.push_back(n);
  }
  return out;
}

// Every claim of the page that its files do not bear out, one line each.
std::string false_claims(const fs::path& root, const std::string& page, const std::string& all_sources) {
  std::map<std::string, std::string> texts;
  auto text_of = [&](const std::string& p) -> const std::string& {
    auto it = texts.find(p);
    if (it != texts.end()) return it->second;
    const fs::path f = fs::is_regular_file(root / "kernel" / p) ? root / "kernel" / p : root / p;
    const std::string ext = f.extension().string();
    std::string t = read_file(f);
    if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c" || ext == ".y" || ext == ".inc")
      t = without_comments(t);
    return texts[p] = t;
  };
  std::ostringstream bad;
  for (std::string item : page_items(page)) {
    // a table row's first cell is the folder it is about
    if (item[0] == '|') item.erase(0, item.find('|', 1));
    std::vector<std::string> files;
    for (const std::string& p : named_paths(item))
      if (fs::is_regular_file(root / "kernel" / p) || fs::is_regular_file(root / p)) files.push_back(p);
    for (const t_name& n : named_identifiers(item)) {
      bool found = false;
      for (const std::string& f : files) found = found || found_in(n, text_of(f));
      if (files.empty()) found = found_in(n, all_sources);
      if (found) continue;
      std::string where;
      for (const std::string& f : files) where += (where.empty() ? "" : ", ") + f;
      const std::string head = item.substr(0, item.find('\n'));
      bad << "`" << n.text << "` is in none of " << (files.empty() ? "the kernel's sources" : where) << " (\""
          << head.substr(0, 60) << "\")\n";
    }
  }
  return bad.str();
}

// The folders of the page's table of layers (the first cell of each row under
// the heading "## The layers"), in order.
std::vector<std::string> layer_rows(const std::string& page) {
  static const std::regex row(R"(^\|\s*`([^`]+)`\s*\|)");
  std::vector<std::string> rows;
  std::istringstream in(page);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.compare(0, 3, "## ") == 0) inside = line == "## The layers";
    std::smatch m;
    if (inside && std::regex_search(line, m, row)) rows.push_back(m[1]);
  }
  return rows;
}

// The folders of a layers file, bottom first.
std::vector<std::string> layer_order(const std::string& text) {
  std::vector<std::string> order;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "exceptions:" || line == "symbols:") break;
    if (line.empty() || line[0] == '#') continue;
    order.push_back(line.substr(0, line.find_last_not_of(" \t") + 1));
  }
  return order;
}

// How the table's rows differ from the layers file's order, one line each.
std::string table_mismatch(const std::vector<std::string>& rows, const std::vector<std::string>& order) {
  std::ostringstream bad;
  const std::set<std::string> in_rows(rows.begin(), rows.end()), in_order(order.begin(), order.end());
  std::vector<std::string> common_rows, common_order;
  for (const std::string& d : order)
    if (!in_rows.count(d)) bad << d << " has no row\n";
    else common_order.push_back(d);
  for (const std::string& d : rows)
    if (!in_order.count(d)) bad << "the row " << d << " is no listed folder\n";
    else common_rows.push_back(d);
  if (common_rows != common_order) bad << "the rows are not in the listed order\n";
  return bad.str();
}

std::string sources_below(const fs::path& dir) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".y" || ext == ".inc"))
      all += without_comments(read_file(e.path())) + "\n";
  }
  return all;
}

}  // namespace

TEST(KernelReadme, PathsAreReadAsPaths) {
  const std::vector<std::string> got =
      named_paths("`coef/coefkind.h` and `kernel/layers.txt`, `tests/scripts/`, `zelk_init`, `*_startup.cpp`, "
                  "`save_env`, `console/main.cpp`");
  const std::vector<std::string> want = {"coef/coefkind.h", "kernel/layers.txt", "tests/scripts/", "console/main.cpp"};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(exists_for(test_source_dir(), "coef/no_such_file.h"));
}

TEST(KernelReadme, EveryNamedPathExists) {
  const fs::path root = test_source_dir();
  const std::string page = read_file(root / "kernel" / "README.md");
  ASSERT_FALSE(page.empty());
  const std::vector<std::string> paths = named_paths(page);
  EXPECT_FALSE(paths.empty());
  for (const std::string& p : paths) EXPECT_TRUE(exists_for(root, p)) << "kernel/README.md names " << p;
}

TEST(KernelReadme, ItemsAndNamesAreRead) {
  EXPECT_EQ(page_items("# Title\n\nA paragraph\ngoes on.\n- an item\n  goes on\n- another\n1. a step\n| a | row |\n"),
            (std::vector<std::string>{"# Title\n", "A paragraph\ngoes on.\n", "- an item\n  goes on\n", "- another\n",
                                      "1. a step\n", "| a | row |\n"}));
  std::vector<std::string> texts;
  for (const t_name& n : named_identifiers("`f`, `t_a::g`, `*_bind`, `Vcopy_`…, `a/b.h`, `x(1)`, `*_startup.cpp`"))
    texts.push_back(n.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"f", "t_a::g", "*_bind", "Vcopy_"}));
  const std::vector<t_name> n = named_identifiers("`t_a::g` `*_bind` `Vcopy_`… `f`");
  EXPECT_TRUE(found_in(n[0], "void t_a::g() {}"));
  EXPECT_TRUE(found_in(n[0], "struct t_a {\n  void g();\n};"));
  EXPECT_FALSE(found_in(n[0], "void t_a::h() { g2(); }"));
  EXPECT_TRUE(found_in(n[1], "void cmd_x_bind();"));
  EXPECT_FALSE(found_in(n[1], "void cmd_x_binder();"));
  EXPECT_TRUE(found_in(n[2], "Vcopy_int(v)"));
  EXPECT_FALSE(found_in(n[3], "int ff;"));
  EXPECT_EQ(without_comments("a // b\nc /* d */ e \"// f\""), "a \nc   e \"// f\"");
}

// A small tree with a page whose claims are false in every way the check
// reads: a name its files lack, a name only a comment holds, a name the sources
// lack; and a table of layers that leaves one out, adds one and swaps two.
TEST(KernelReadme, FixturePageFails) {
  const fs::path root = fs::path(test_source_dir()) / "tests" / "kernel_readme_fixture";
  const std::string page = read_file(root / "kernel" / "README.md");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(false_claims(root, page, sources_below(root / "kernel")),
            "`gone_init` is in none of the kernel's sources (\"The start-up calls `low_init` and `gone_init`.\")\n"
            "`high_init` is in none of low/low.cpp (\"- `low/low.cpp` holds `low_init` and `high_init`.\")\n"
            "`low_hook` is in none of low/low.cpp, high/high.h (\"- `low_hook` (`low/low.cpp`), set from `high/high.h`\")\n");
  EXPECT_EQ(table_mismatch(layer_rows(page), layer_order(read_file(root / "kernel" / "layers.txt"))),
            "top has no row\n"
            "the row extra is no listed folder\n"
            "the rows are not in the listed order\n");
}

TEST(KernelReadme, ClaimsHold) {
  const fs::path root = test_source_dir();
  const std::string page = read_file(root / "kernel" / "README.md");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(false_claims(root, page, sources_below(root / "kernel")), "");
}

TEST(KernelReadme, TableListsTheLayersInOrder) {
  const fs::path root = test_source_dir();
  const std::vector<std::string> order = layer_order(read_file(root / "kernel" / "layers.txt"));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(table_mismatch(layer_rows(read_file(root / "kernel" / "README.md")), order), "")
      << "the table of kernel/README.md lists the folders of kernel/layers.txt, bottom first";
}
