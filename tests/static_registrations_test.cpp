// Every cell, hook, printer and command is registered by its subsystem's start-up
// function, which kernel/startup/ calls in the order of kernel/layers.txt. An
// initialiser at namespace scope that registers something runs in an order no
// file shows, and before a program that never starts the kernel expects it:
// none may stand in the kernel's sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text with comments, string and character literals and preprocessor lines
// blanked (line breaks kept, so positions keep their line numbers).
std::string code_of(const std::string& s) {
  std::string out(s);
  size_t i = 0;
  bool linestart = true;
  while (i < s.size()) {
    const char c = s[i];
    if (linestart && c == '#') {
      // a directive, with its continuation lines
      for (; i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\'); ++i)
        if (s[i] != '\n') out[i] = ' ';
      continue;
    }
    if (c == '\n') {
      linestart = true;
      ++i;
      continue;
    }
    if (c != ' ' && c != '\t') linestart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !isalnum((unsigned char)s[i - 1]))) {
      const size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t end = s.find(close, open);
      const size_t stop = end == std::string::npos ? s.size() : end + close.size();
      for (++i; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (c == '"' || (c == '\'' && !(i && isxdigit((unsigned char)s[i - 1])))) {
      // (a quote after a digit separates digits: 1'000)
      for (++i; i < s.size() && s[i] != c; ++i) {
        if (s[i] == '\\') out[i++] = ' ';
        if (i < s.size() && s[i] != '\n') out[i] = ' ';
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

// An initialiser that does something besides giving a value: a lambda called on
// the spot, a comma expression that throws a value away, or a call of a
// function that registers, sets or initialises.
bool registers(const std::string& init) {
  static const std::regex acts(R"(\}\s*\(\s*\)|,\s*(true|false|0|1)\s*\)|\w*(register|set|init)\w*\s*\()",
                               std::regex::icase);
  return std::regex_search(init, acts);
}

// The statement without a leading template header.
std::string untemplated(const std::string& s) {
  static const std::regex head(R"(^template\s*<)");
  std::smatch m;
  if (!std::regex_search(s, m, head)) return s;
  int depth = 1;
  for (size_t i = m.length(0); i < s.size(); ++i) {
    if (s[i] == '<') ++depth;
    if (s[i] == '>' && --depth == 0) return trimmed(s.substr(i + 1));
  }
  return s;
}

// Where the statement's initialiser starts: after an '=' outside parentheses
// that is no comparison and no operator's name; npos when there is none.
size_t initialiser_at(const std::string& s) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != '=' || depth) continue;
    const char before = i ? s[i - 1] : ' ', after = i + 1 < s.size() ? s[i + 1] : ' ';
    if (after == '=' || before == '=' || before == '!' || before == '<' || before == '>') continue;
    const std::string head = trimmed(s.substr(0, i));
    if (head.size() >= 8 && head.compare(head.size() - 8, 8, "operator") == 0) continue;
    return i + 1;
  }
  return std::string::npos;
}

bool is_type(const std::string& s) {
  static const std::regex type(R"(^(class|struct|union|enum)\b)");
  return std::regex_search(s, type);
}

// The namespace-scope declarations of the text whose initialiser registers
// something, as "line: declaration".
std::vector<std::string> registering_initialisers(const std::string& text) {
  const std::string code = code_of(text);
  std::vector<std::string> found;
  std::string stmt;
  size_t stmtline = 1, line = 1;
  int inner = 0;      // depth of the block opened at namespace scope
  bool keep = false;  // that block belongs to the statement (not a function body)
  auto finish = [&] {
    const std::string s = untemplated(trimmed(stmt));
    stmt.clear();
    static const std::regex alias(R"(^(using|typedef|static_assert)\b)");
    if (is_type(s) || std::regex_search(s, alias)) return;
    const size_t eq = initialiser_at(s);
    const size_t brace = s.find('{');
    std::string init;
    if (eq != std::string::npos) init = s.substr(eq);
    else if (brace != std::string::npos && s.find('(') > brace) init = s.substr(brace);
    if (registers(init)) found.push_back(std::to_string(stmtline) + ": " + s);
  };
  for (const char c : code) {
    if (c == '\n') ++line;
    if (inner) {
      if (keep) stmt += c;
      if (c == '{') ++inner;
      if (c == '}' && --inner == 0 && !keep) stmt.clear();
      continue;
    }
    if (stmt.find_first_not_of(" \t\n") == std::string::npos) stmtline = line;
    if (c == '{') {
      static const std::regex opensns(R"((^|\s)(inline\s+)?(namespace(\s+[\w:]+)?|extern(\s*"\s*")?)\s*$)");
      if (std::regex_search(stmt, opensns)) {
        stmt.clear();
        continue;
      }
      const std::string s = untemplated(trimmed(stmt));
      keep = initialiser_at(s) != std::string::npos || s.find('(') == std::string::npos || is_type(s);
      inner = 1;
      if (keep) stmt += c;
    } else if (c == '}') {
      stmt.clear();  // a namespace closes
    } else if (c == ';') {
      finish();
    } else {
      stmt += c;
    }
  }
  return found;
}

}  // namespace

TEST(StaticRegistrations, FixtureCasesAreTold) {
  struct t_case {
    const char* text;
    bool flagged;
  };
  const t_case cases[] = {
      {"const bool s_registered = (coef_vtable_register_kindcells({BH_POLP, f}), true);", true},
      {"namespace {\n[[maybe_unused]] const bool s_x = (zlk_setprinter(p), true);\n}", true},
      {"namespace a::b {\nconst bool s_r = [] {\n  zlk_hook(f);\n  return true;\n}();\n}", true},
      {"static int s_n = zlk_register_thing(3);", true},
      {"const bool s_r{zlk_register_thing(3)};", true},
      {"extern \"C\" {\nbool s_r = (g(), 1);\n}", true},
      {"template <class T>\nconst bool t_x<T>::s_made = (made<T>(), true);", true},
      // values, types, aliases and function bodies are not registrations
      {"const int s_n = 3;\nconstexpr int s_m = s_n * 2;", false},
      {"using t_f = void (*)(int);\ntypedef int t_i;", false},
      {"struct t_x {\n  int a = init(2);\n};\nconst t_x s_x{1};", false},
      {"void f() {\n  static const bool made = (mpz_init(z), true);\n}", false},
      {"bool operator==(int a, int b) { return zlk_register(a) == b; }", false},
      {"const char* s_t = \"x = (register(), true)\"; // y = (set(), true);", false},
      {"#define ZLK_REG(f) const bool s_r = (f(), true)\nint g;", false},
      {"std::atomic<bool> g_on{false};\nthread_local int t_n = 0;", false},
  };
  for (const t_case& c : cases) {
    const std::vector<std::string> found = registering_initialisers(c.text);
    EXPECT_EQ(!found.empty(), c.flagged) << c.text;
  }
}

TEST(StaticRegistrations, NoneInTheKernel) {
  const fs::path kernel = fs::path(ZELK_SOURCE_DIR) / "kernel";
  ASSERT_TRUE(fs::is_directory(kernel));
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kernel)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& f : registering_initialisers(text.str()))
      ADD_FAILURE() << "kernel/" << fs::relative(e.path(), kernel).generic_string() << ":" << f;
  }
  EXPECT_GT(files, 0u);
}
