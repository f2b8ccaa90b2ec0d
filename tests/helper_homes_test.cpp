// The checks that every part of the kernel needs alike live in one helper
// each: the check of a hook registered at load (runtime/hooks/zlk_hook.h), the report
// of exhausted memory and the checked allocations (runtime/system/zlk_os.*). A copy
// written by hand elsewhere is named with its file and line (hooks are the
// files' s_ pointers). The sources are read as tokens, so that line breaks,
// spaces, comments and the text of literals neither hide a copy nor make one.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

struct t_token {
  std::string text;  // a literal is its opening quote alone
  int line;
};

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of C or C++ source, without comments; "::" and "->" are one token
// each, every other punctuation character a token of its own.
std::vector<t_token> tokens(const std::string& s) {
  std::vector<t_token> out;
  int line = 1;
  size_t i = 0;
  const size_t n = s.size();
  auto skip_to = [&](size_t end) {
    for (; i < end && i < n; ++i)
      if (s[i] == '\n') ++line;
  };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) i = n;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      skip_to(end == std::string::npos ? n : end + 2);
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !ident_char(s[i - 1]))) {
      // R"delim( ... )delim"
      const size_t open = s.find('(', i + 2);
      const std::string close = ")" + s.substr(i + 2, open == std::string::npos ? 0 : open - i - 2) + "\"";
      const size_t end = open == std::string::npos ? std::string::npos : s.find(close, open);
      out.push_back({"\"", line});
      skip_to(end == std::string::npos ? n : end + close.size());
    } else if (c == '"' || c == '\'') {
      out.push_back({std::string(1, c), line});
      size_t j = i + 1;
      while (j < n && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      skip_to(j + 1);
    } else if (ident_char(c)) {
      size_t j = i;
      // a number keeps its digit separators
      while (j < n && (ident_char(s[j]) || (s[j] == '\'' && std::isdigit(static_cast<unsigned char>(c))))) ++j;
      out.push_back({s.substr(i, j - i), line});
      i = j;
    } else {
      const size_t len = s.compare(i, 2, "::") == 0 || s.compare(i, 2, "->") == 0 ? 2 : 1;
      out.push_back({s.substr(i, len), line});
      i += len;
    }
  }
  return out;
}

using t_tokens = std::vector<t_token>;

// The tokens from i on spell these words.
bool at(const t_tokens& t, size_t i, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (i >= t.size() || t[i].text != w) return false;
    ++i;
  }
  return true;
}

// A call of the C library function of that name at i (plain, std:: or ::),
// with arguments: not one of ours, nor a member, nor a declaration.
bool c_call(const t_tokens& t, size_t i, const char* name) {
  if (!at(t, i, {name, "("}) || at(t, i + 2, {")"})) return false;
  if (i == 0) return true;
  const std::string& before = t[i - 1].text;
  if (before == "." || before == "->") return false;
  if (before == "::") return i < 2 || t[i - 2].text == "std" || !ident_char(t[i - 2].text[0]);
  return true;
}

// The index past the parenthesis that closes the one at i.
size_t past_parens(const t_tokens& t, size_t i) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i].text == "(") ++depth;
    if (t[i].text == ")" && --depth == 0) return i + 1;
  }
  return t.size();
}

// An if on a hook pointer whose statement is the internal error of a missing hook.
bool hook_check(const t_tokens& t, size_t i) {
  if (!at(t, i, {"if", "("})) return false;
  const size_t end = past_parens(t, i + 1);
  bool hook = false;
  for (size_t k = i + 2; k < end; ++k) hook = hook || t[k].text.compare(0, 2, "s_") == 0;
  const size_t body = at(t, end, {"{"}) ? end + 1 : end;
  return hook && at(t, body, {"zlk_iceerror", "(", "1000"});
}

struct t_rule {
  const char* what;
  bool (*matches)(const t_tokens& t, size_t i);
  std::vector<std::string> homes;  // files below kernel/ where it belongs
};

const t_rule kRules[] = {
    {"hook check", hook_check, {"runtime/hooks/zlk_hook.h"}},
    {"out-of-memory report", [](const t_tokens& t, size_t i) { return at(t, i, {"zlk_fatalerror", "(", "436"}); },
     {"runtime/system/zlk_os.cpp"}},
    {"unchecked new",
     [](const t_tokens& t, size_t i) { return at(t, i, {"new", "(", "std", "::", "nothrow", ")"}); },
     {"runtime/system/zlk_os.h"}},
    {"text copy", [](const t_tokens& t, size_t i) { return c_call(t, i, "strdup") || c_call(t, i, "strndup"); }, {}},
    {"formatted text", [](const t_tokens& t, size_t i) { return c_call(t, i, "vasprintf"); }, {"runtime/system/zlk_os.cpp"}},
    {"raw allocation",
     [](const t_tokens& t, size_t i) {
       return c_call(t, i, "malloc") || c_call(t, i, "calloc") || c_call(t, i, "realloc");
     },
     // the SCSCP library lies below the runtime: its allocation fails with a status code
     {"runtime/system/zlk_os.cpp", "scscp/protocol/scscp_stream.cpp"}},
};

struct t_site {
  const t_rule* rule;
  int line;
};

std::vector<t_site> sites(const std::string& source) {
  const t_tokens t = tokens(source);
  std::vector<t_site> found;
  for (size_t i = 0; i < t.size(); ++i)
    for (const t_rule& r : kRules)
      if (r.matches(t, i)) found.push_back({&r, t[i].line});
  return found;
}

// Raw allocations that check their result by hand, by file. What is left
// allocates a size a script or a file chose: its failure is a numbered run-time
// error and the session lives on, where zlk_malloc would end it. The list only
// shrinks: a file with more sites fails, and so does one with fewer than its
// entry says.
const std::map<std::string, int> kRawAllocations = {
    {"numbers/machine/quadcoef.cpp", 1},
    {"numbers/functions/serfunc.cpp", 1},
    {"output/serfile_bin.cpp", 1},
    {"runtime/objects/chaine.cpp", 1},
    {"series/files/serie_files.cpp", 4},
};

}  // namespace

TEST(HelperHomes, NoHandWrittenCopies) {
  const fs::path kernel = fs::path(test_source_dir()) / "kernel";
  ASSERT_TRUE(fs::is_directory(kernel));
  size_t files = 0;
  std::map<std::string, int> raw;
  for (const auto& e : fs::recursive_directory_iterator(kernel)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".y")) continue;
    ++files;
    const std::string rel = fs::relative(e.path(), kernel).generic_string();
    std::ifstream in(e.path());
    std::ostringstream text;
    text << in.rdbuf();
    for (const t_site& s : sites(text.str())) {
      bool home = false;
      for (const std::string& h : s.rule->homes) home = home || rel == h;
      if (home) continue;
      if (kRawAllocations.count(rel) && std::string(s.rule->what) == "raw allocation") {
        ++raw[rel];
        continue;
      }
      ADD_FAILURE() << s.rule->what << " written by hand at kernel/" << rel << ":" << s.line;
    }
  }
  EXPECT_GT(files, 0u);
  for (const auto& [file, listed] : kRawAllocations) {
    EXPECT_LE(raw[file], listed) << "new raw allocation in kernel/" << file << ": use zlk_malloc and its siblings";
    EXPECT_GE(raw[file], listed) << "kernel/" << file << " has " << raw[file]
                                 << " raw allocations now: lower its entry (the list only shrinks)";
  }
}

// Each rule through the forms a copy can take, and the look-alikes it must pass.
TEST(HelperHomes, RulesSeeThroughReformatting) {
  const struct {
    const char* source;
    const char* what;  // the one rule it must match, or "" for none
  } cases[] = {
      {"if (!s_hook) zlk_iceerror(1000, \"f\", \"NULL\");", "hook check"},
      {"if(!s_hook)\n  {\n    zlk_iceerror (\n 1000, \"f\", \"NULL\"); }", "hook check"},
      {"if (s_hook == nullptr) zlk_iceerror(1000, \"f\", \"NULL\");", "hook check"},
      {"if (!v) zlk_iceerror(1000, \"f\", \"NULL\");", ""},
      {"zlk_fatalerror( 436, n, what);", "out-of-memory report"},
      {"T* p = new(std :: nothrow) T;", "unchecked new"},
      {"char* c = ::strdup(s);", "text copy"},
      {"char* c = std::strndup(s, 3);", "text copy"},
      {"char* c = zlk_strdup(s);", ""},
      {"vasprintf (&r, f, ap);", "formatted text"},
      {"p = static_cast<int*>(malloc\n(n));", "raw allocation"},
      {"p = std::calloc(1, 1);", "raw allocation"},
      {"p = realloc(p, 2 * n);", "raw allocation"},
      {"p = zlk_malloc(n);", ""},
      {"terme* t = T::allocator_t::malloc();", ""},
      {"static terme* malloc();", ""},
      {"p = pool.malloc(n); q = pool->calloc(1, n);", ""},
      {"// p = malloc(n);\n/* p = malloc(n);\n */", ""},
      {"const char* s = \"malloc(n)\"; char c = '('; auto r = R\"x(malloc(n))x\";", ""},
  };
  for (const auto& c : cases) {
    const std::vector<t_site> found = sites(c.source);
    if (!*c.what) {
      EXPECT_TRUE(found.empty()) << c.source << ": " << found.front().rule->what;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.source;
    EXPECT_STREQ(found[0].rule->what, c.what) << c.source;
  }
  // a site is named at the line its first token stands on
  const std::vector<t_site> lines = sites("int a;\n/* one\ntwo */ const char* s = \"x\";\n  p =\n malloc(1);");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, 5);
}
