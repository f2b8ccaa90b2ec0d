// Every cell, hook, printer and command is registered by its subsystem's start-up
// function, which kernel/startup/ calls in the order of kernel/layers.txt. An
// initialiser at namespace scope that registers something runs in an order no
// file shows, and before a program that never starts the kernel expects it:
// none may stand in the kernel's sources, and no dynamic initialiser or
// constructor function of the kernel library's objects may call a registration
// function, however the source hides the call, nor fill another file's table
// without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel_objects.h"
#include "test_folders.h"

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

// Whether the text begins with the word (followed by no letter, digit or '_').
// The scans below test the start of every statement: plain comparisons keep
// them fast in the checked build, where regular expressions were most of the
// test's time.
bool starts_with_word(const std::string& s, const char* w) {
  const size_t n = strlen(w);
  return s.compare(0, n, w) == 0 && (s.size() == n || !(isalnum((unsigned char)s[n]) || s[n] == '_'));
}

// The statement without a leading template header.
std::string untemplated(const std::string& s) {
  if (s.compare(0, 8, "template") != 0) return s;
  size_t open = 8;
  while (open < s.size() && strchr(" \t\n\v\f\r", s[open]) && s[open]) ++open;
  if (open >= s.size() || s[open] != '<') return s;
  int depth = 1;
  for (size_t i = open + 1; i < s.size(); ++i) {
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
  return starts_with_word(s, "class") || starts_with_word(s, "struct") || starts_with_word(s, "union") ||
         starts_with_word(s, "enum");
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
    if (is_type(s) || starts_with_word(s, "using") || starts_with_word(s, "typedef") ||
        starts_with_word(s, "static_assert"))
      return;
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
      // only a statement that names one can open a namespace or a linkage block
      const bool may_open = stmt.find("namespace") != std::string::npos || stmt.find("extern") != std::string::npos;
      if (may_open && std::regex_search(stmt, opensns)) {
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

// The functions the text marks to run before main, as "line: text".
std::vector<std::string> constructor_functions(const std::string& text) {
  static const std::regex mark(R"(\[\[\s*(gnu\s*::\s*)?(__)?constructor(__)?\b|__attribute__\s*\(\(\s*(__)?constructor(__)?\b)");
  const std::string code = code_of(text);
  std::vector<std::string> found;
  if (code.find("constructor") == std::string::npos) return found;  // every mark names it
  for (auto it = std::sregex_iterator(code.begin(), code.end(), mark); it != std::sregex_iterator(); ++it) {
    const size_t at = it->position(0);
    const size_t line = std::count(code.begin(), code.begin() + at, '\n') + 1;
    const size_t end = text.find('\n', at);
    found.push_back(std::to_string(line) + ": " + trimmed(text.substr(at, end == std::string::npos ? end : end - at)));
  }
  return found;
}

bool startup_source(const t_objfunc& f) {
  const std::string tail = "_startup.cpp";
  return f.source.size() >= tail.size() && f.source.compare(f.source.size() - tail.size(), tail.size(), tail) == 0;
}

// A function's name as the messages show it: demangled, the first alias.
std::string shown(const t_objects& o, size_t f) { return demangled(o.funcs[f].names.front()); }

// The registration functions of the objects. Those the start-up entry calls,
// itself or through the start-up functions of the *_startup.cpp files it calls
// (each file's part, such as hcoef_register), and those that these call in
// turn (the setters of the tables and hooks, such as serfile_setblocks); and
// every other function whose name says it registers, sets a handler or hook,
// binds commands or fills a type table (what the rest of the start-up calls,
// such as tree_int_sethandler). Inline and template code is the standard
// library's or a helper's, never a registration.
std::set<size_t> registration_functions(const t_objects& o, const std::string& entry) {
  static const std::regex says(R"(register(?!ed)|sethandler|sethook|setfunchook|(^|_)bind(_|$)|vtable_?init)");
  std::set<size_t> reg;
  for (size_t f = 0; f < o.funcs.size(); ++f) {
    if (o.funcs[f].weak) continue;
    const std::string name = shown(o, f);
    if (name.find("::{lambda") == std::string::npos && std::regex_search(name.substr(0, name.find('(')), says))
      reg.insert(f);
  }
  std::vector<size_t> todo;
  std::set<size_t> seen, parts;
  for (size_t f = 0; f < o.funcs.size(); ++f)
    if (shown(o, f) == entry) todo.push_back(f);
  while (!todo.empty()) {
    const size_t f = todo.back();
    todo.pop_back();
    if (!seen.insert(f).second) continue;
    for (const size_t c : o.funcs[f].calls) {
      if (o.funcs[c].weak) continue;
      if (startup_source(o.funcs[c])) todo.push_back(c);
      else parts.insert(c);
    }
  }
  for (const size_t p : parts) {
    reg.insert(p);
    for (const size_t c : o.funcs[p].calls)
      if (!o.funcs[c].weak) reg.insert(c);
  }
  return reg;
}

struct t_reach {
  std::string source;        // of the initialiser
  std::string registration;  // the registration function it reaches, or the variable
  std::string path;          // initialiser -> ... -> registration
};

// Functions that must run before main, as (file, function): each one
// registers nothing of the kernel.
const std::set<std::pair<std::string, std::string>> kBeforeMain = {
    // GMP's allocator, installed before the initialisers that make numbers
    {"numbers/common/gmpmem.cpp", "gmpmem_install"},
};

// A virtual table, VTT or type_info: constant data the loader fills, whichever
// file holds it (gcc makes it weak in every file that uses it, clang strong in
// one).
bool compiler_data(const std::string& name) {
  return name.size() > 4 && name.compare(0, 3, "_ZT") == 0 && std::string("VTIS").find(name[3]) != std::string::npos;
}

bool before_main(const t_objects& o, size_t f) {
  const std::string name = shown(o, f);
  for (const auto& [file, func] : kBeforeMain)
    if (o.funcs[f].source == file && name.substr(0, name.find('(')) == func) return true;
  return false;
}

// Every registration function a dynamic initialiser or constructor function
// reaches through the calls of the objects, and every global variable of
// another file it uses on the way (a table filled without a call, or one read
// before its own initialiser may have run), with one path to each. A function
// of kBeforeMain may use other files' variables.
std::vector<t_reach> registering_objects(const t_objects& o, const std::set<size_t>& reg) {
  std::vector<t_reach> found;
  std::set<size_t> roots(o.initialisers.begin(), o.initialisers.end());
  for (const size_t root : roots) {
    const std::string& home = o.funcs[root].source;
    const bool excused = before_main(o, root);
    std::map<size_t, size_t> from = {{root, root}};
    std::vector<size_t> queue = {root};
    auto path_to = [&](size_t f) {
      std::string path = shown(o, f);
      for (size_t g = f; g != root; g = from[g]) path = shown(o, from[g]) + " -> " + path;
      return path;
    };
    for (size_t q = 0; q < queue.size(); ++q) {
      const size_t f = queue[q];
      if (reg.count(f)) {
        found.push_back({home, shown(o, f), path_to(f)});
        continue;
      }
      for (const std::string& v : o.funcs[f].variables) {
        if (compiler_data(v)) continue;
        const std::string& owner = o.variable_home.at(v);
        if (owner != home && !excused)
          found.push_back({home, demangled(v), path_to(f) + " uses " + demangled(v) + " of " + owner});
      }
      for (const size_t c : o.funcs[f].calls)
        if (from.insert({c, f}).second) queue.push_back(c);
    }
  }
  std::sort(found.begin(), found.end(), [](const t_reach& a, const t_reach& b) {
    return a.source != b.source ? a.source < b.source : a.registration < b.registration;
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const t_reach& a, const t_reach& b) {
                            return a.source == b.source && a.registration == b.registration;
                          }),
              found.end());
  return found;
}

const t_objects& read_listed(const std::string& list) {
  static std::map<std::string, t_objects> read;
  auto it = read.find(list);
  if (it == read.end()) it = read.insert({list, read_objects(listed_objects(list))}).first;
  return it->second;
}

const fs::path kTests = fs::path(test_build_dir()) / "tests";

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
  const t_case marks[] = {
      {"[[gnu::constructor]] void f() { g(); }", true},
      {"[[ gnu :: constructor ]]\nstatic void f() {}", true},
      {"[[gnu::constructor(101)]] void f();", true},
      {"__attribute__((constructor)) static void f() {}", true},
      {"void f() __attribute__ (( __constructor__ ));", true},
      {"[[gnu::destructor]] void f();\n// [[gnu::constructor]]\nconst char* s = \"__attribute__((constructor))\";", false},
      {"struct t_a { t_a(); };  // a constructor", false},
  };
  for (const t_case& c : marks) EXPECT_EQ(!constructor_functions(c.text).empty(), c.flagged) << c.text;
}

TEST(StaticRegistrations, NoneInTheKernel) {
  const fs::path kernel = fs::path(test_source_dir()) / "kernel";
  ASSERT_TRUE(fs::is_directory(kernel));
  const std::set<std::pair<std::string, std::string>>& allowed = kBeforeMain;
  std::set<std::pair<std::string, std::string>> used;
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kernel)) {
    static const std::set<std::string> exts = {".h",  ".hpp", ".hh", ".hxx", ".inc", ".inl",
                                               ".ipp", ".tcc", ".c",  ".cc",  ".cpp", ".cxx"};
    if (!e.is_regular_file() || !exts.count(e.path().extension().string())) continue;
    ++files;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& f : registering_initialisers(text.str()))
      ADD_FAILURE() << "kernel/" << fs::relative(e.path(), kernel).generic_string() << ":" << f;
    const std::string rel = fs::relative(e.path(), kernel).generic_string();
    for (const std::string& f : constructor_functions(text.str())) {
      bool excused = false;
      for (const auto& a : allowed)
        if (a.first == rel && std::regex_search(f, std::regex("\\b" + a.second + "\\b"))) {
          used.insert(a);
          excused = true;
        }
      if (!excused)
        ADD_FAILURE() << "kernel/" << rel << ":" << f << ": runs before main; register from the layer's start-up function";
    }
  }
  EXPECT_GT(files, 0u);
  for (const auto& a : allowed)
    EXPECT_TRUE(used.count(a)) << "kernel/" << a.first << ": " << a.second << " is no constructor function now";
}

// Objects compiled from a small fixture: each way of registering before main
// is found, whatever the compiler made of it, and what only looks like one is
// not.
class StaticRegistrationsFixture : public testing::TestWithParam<const char*> {};

TEST_P(StaticRegistrationsFixture, ObjectsAreTold) {
  const t_objects& o = read_listed((kTests / (std::string("static_registrations_fixture_") + GetParam() + "_objects.txt")).string());
  ASSERT_TRUE(o.problems.empty()) << o.problems.front();
  ASSERT_FALSE(o.funcs.empty()) << "no fixture objects in the build folder";
  const std::set<size_t> reg = registration_functions(o, "fixture_startup()");
  std::set<std::string> names;
  for (const size_t f : reg) names.insert(shown(o, f));
  // by their names, and two only because the start-up calls them
  EXPECT_EQ(names, (std::set<std::string>{"fx_fillcells()", "fx_register_kind(int)", "fx_setcell(int)",
                                          "fx_sethook(void (*)())"}));
  std::vector<std::pair<std::string, std::string>> got;
  std::string paths;
  for (const t_reach& r : registering_objects(o, reg)) {
    got.push_back({fs::path(r.source).filename().string(), r.registration});
    paths += r.path + "\n";
  }
  const std::vector<std::pair<std::string, std::string>> want = {
      {"attribute_constructor.cpp", "fx_setcell(int)"},         // __attribute__((constructor))
      {"comma.cpp", "fx_register_kind(int)"},                   // (register(), true)
      {"gnu_constructor.cpp", "fx_fillcells()"},                // [[gnu::constructor]]
      {"lambda.cpp", "fx_register_kind(int)"},                  // [] { ... }()
      {"object.cpp", "fx_register_kind(int)"},                  // an object whose constructor registers
      {"registrar_use.cpp", "fx_sethook(void (*)())"},          // a registrar built with the function
      {"table.cpp", "g_fx_table"},                              // a table filled without a call
  };
  EXPECT_EQ(got, want) << paths;
}

INSTANTIATE_TEST_SUITE_P(Optimised, StaticRegistrationsFixture, testing::Values("O0", "O2"));

TEST(StaticRegistrations, NoneInTheKernelObjects) {
  const t_objects& o = read_listed((kTests / "zelkcore_objects.txt").string());
  ASSERT_TRUE(o.problems.empty()) << o.problems.front();
  ASSERT_FALSE(o.funcs.empty()) << "no object list in the build folder";
  const std::set<size_t> reg = registration_functions(o, "zlk_startup_register()");
  // What the start-up registers must be found, or the check proves nothing.
  std::set<std::string> names;
  for (const size_t f : reg) names.insert(shown(o, f));
  for (const char* known : {"coef_register_kindinit(void (*)(t_cctx*))", "hcoef_register()",
                            "serfile_setblocks(t_serfile_blocks const&)",
                            "tree_int_sethandler(etreeabs, void (*)(t_cctx*, int, treeabs*))"})
    EXPECT_TRUE(names.count(known)) << known << " is not seen as a registration function";
  for (const t_reach& r : registering_objects(o, reg))
    ADD_FAILURE() << "kernel/" << r.source << ": a dynamic initialiser registers, or uses another file's variable: " << r.path;
}
