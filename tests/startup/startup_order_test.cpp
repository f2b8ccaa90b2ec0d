// kernel/startup/startup_order.ld lists the functions a started console runs,
// so that the linker places them side by side; scripts/startup-order.sh writes
// it from a run under callgrind, too slow for a test. The list goes stale as
// the kernel changes: it fails here when it names a function the kernel no
// longer has, or leaves out a start-up function that every start runs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel_objects.h"
#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

// The function names of a link-order script ("*(.text.NAME)" lines); every
// other line inside the braces of the output section is malformed.
std::vector<std::string> listed_functions(std::istream& in, std::vector<std::string>* malformed) {
  static const std::regex entry(R"(^\s*\*\(\.text\.([^\s()]+)\)\s*$)");
  std::vector<std::string> names;
  std::string line;
  int depth = 0;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, entry)) {
      names.push_back(m[1]);
    } else if (line.find('{') != std::string::npos) {
      ++depth;
    } else if (line.find('}') != std::string::npos) {
      --depth;
    } else if (depth == 2 && line.find_first_not_of(" \t") != std::string::npos) {
      malformed->push_back(line);
    }
  }
  return names;
}

// The words of a demangled name that the kernel's own sources must hold:
// neither the language's nor the standard library's.
std::vector<std::string> own_words(const std::string& name) {
  static const std::set<std::string> language = {
      "void",     "bool",     "char",    "signed",   "unsigned", "short",  "int",      "long",
      "float",    "double",   "const",   "volatile", "operator", "lambda", "anonymous", "namespace",
      "true",     "false",    "_FUN",    "decltype", "auto",     "unnamed", "wchar_t",  "char8_t",
      "char16_t", "char32_t", "__int128", "__float128", "__cxx11", "clone"};
  static const std::regex library(R"((std|__gnu_cxx|__cxxabiv1)::(\w+::)*~?\w+)");
  static const std::regex word(R"([A-Za-z_]\w*)");
  const std::string own = std::regex_replace(name, library, " ");
  std::vector<std::string> words;
  for (auto it = std::sregex_iterator(own.begin(), own.end(), word); it != std::sregex_iterator(); ++it)
    if (!language.count(it->str())) words.push_back(it->str());
  return words;
}

// Every identifier of the sources below a folder.
std::set<std::string> source_words(const fs::path& dir) {
  static const std::set<std::string> exts = {".h", ".hpp", ".inc", ".c", ".cpp", ".y"};
  const auto in_word = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
  std::set<std::string> words;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || !exts.count(e.path().extension().string())) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t i = 0; i < s.size();) {
      if (!in_word(s[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < s.size() && in_word(s[j])) ++j;
      if (!std::isdigit((unsigned char)s[i])) words.insert(s.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

// A function's name whichever compiler made it: demangled, without a copy's
// suffix and ABI tags (gcc leaves them out of some local names); a complete-
// object constructor or destructor shows as the base-object one, the only one
// clang defines of an inline class.
std::string plain_name(const std::string& mangled) {
  // a plain search: it runs on every name the library defines
  std::string s = demangled(mangled.substr(0, mangled.find('.')));
  for (size_t p = s.find("[abi:"); p != std::string::npos; p = s.find("[abi:", p)) {
    size_t e = p + 5;
    while (e < s.size() && (isalnum((unsigned char)s[e]) || s[e] == '_')) ++e;
    if (e > p + 5 && e < s.size() && s[e] == ']')
      s.erase(p, e + 1 - p);
    else
      ++p;
  }
  return s;
}

// Whether another compiler may define no copy of what gcc's kernel ran: a
// template instance (of the standard library's, the one its library holds) or
// a lambda's function (which clang names otherwise).
bool instance_or_lambda(const std::string& shown) {
  static const std::regex op(R"(operator(<=>|<<=|<<|<=|<))");
  const std::string s = std::regex_replace(shown, op, "");
  return s.find('<') != std::string::npos || s.find("{lambda(") != std::string::npos;
}

// What makes the list stale, one line each. The list is made from gcc's
// kernel. Judged against a kernel of gcc, a listed C++ function is gone when
// the linked library lacks it (a compiler's copy counts as its original) and a
// word of its name has left the sources too: a function this build inlined
// keeps its words. Against another compiler's kernel (exact), every listed C++
// function but a template instance or lambda must be defined. Names without
// mangling may come from the static parts of the libraries linked in, which
// not every build holds: they are not judged. Each of required (a function's
// names, aliases included) must be listed.
std::string stale_entries(const std::vector<std::string>& listed, const std::set<std::string>& defined,
                          const std::set<std::string>& words,
                          const std::vector<std::vector<std::string>>& required, bool exact) {
  std::ostringstream bad;
  const std::set<std::string> names(listed.begin(), listed.end());
  std::set<std::string> plain;
  if (exact)
    for (const std::string& d : defined) plain.insert(plain_name(d));
  for (const std::string& n : listed) {
    const std::string original = n.substr(0, n.find('.'));
    if (n.compare(0, 2, "_Z") != 0 || defined.count(n) || defined.count(original)) continue;
    const std::string shown = demangled(original);
    if (exact) {
      if (!plain.count(plain_name(n)) && !instance_or_lambda(shown))
        bad << "names " << shown << ", which the kernel does not define\n";
      continue;
    }
    for (const std::string& w : own_words(shown))
      if (!words.count(w)) {
        bad << "names " << shown << ", which the kernel no longer has (" << w << ")\n";
        break;
      }
  }
  for (const std::vector<std::string>& r : required) {
    bool found = false;
    for (const std::string& n : r) found = found || names.count(n);
    if (!found) bad << "leaves out " << demangled(r.front()) << ", which every start runs\n";
  }
  return bad.str();
}

// The start-up entries and every start-up function of a *_startup.cpp file the
// first one calls, as their names.
std::vector<std::vector<std::string>> startup_functions(const t_objects& o, const std::vector<std::string>& entries) {
  std::vector<std::vector<std::string>> out;
  std::set<size_t> seen;
  std::vector<size_t> todo;
  for (size_t f = 0; f < o.funcs.size(); ++f)
    for (const std::string name = demangled(o.funcs[f].names.front()); const std::string& e : entries)
      if (name == e && seen.insert(f).second) {
        out.push_back(o.funcs[f].names);
        if (e == entries.front()) todo.push_back(f);
      }
  const std::string tail = "_startup.cpp";
  for (const size_t f : todo)
    for (const size_t c : o.funcs[f].calls) {
      const t_objfunc& g = o.funcs[c];
      const bool startup = g.source.size() >= tail.size() &&
                           g.source.compare(g.source.size() - tail.size(), tail.size(), tail) == 0;
      if (startup && !g.weak && seen.insert(c).second) out.push_back(g.names);
    }
  return out;
}

std::set<std::string> defined_names(const t_objects& o) {
  std::set<std::string> names;
  for (const t_objfunc& f : o.funcs) names.insert(f.names.begin(), f.names.end());
  return names;
}

const fs::path kTests = fs::path(test_build_dir()) / "tests";

}  // namespace

TEST(StartupOrder, ReadsTheListedFunctions) {
  std::istringstream text(
      "/* comment */\nSECTIONS\n{\n  .text.zelk_startup :\n  {\n    *(.text._Z1fv)\n    *(.text.zelk_init)\n"
      "    *(.text._Z1gv.constprop.0)\n    *(.data.x)\n  }\n}\nINSERT BEFORE .text;\n");
  std::vector<std::string> malformed;
  EXPECT_EQ(listed_functions(text, &malformed), (std::vector<std::string>{"_Z1fv", "zelk_init", "_Z1gv.constprop.0"}));
  EXPECT_EQ(malformed, (std::vector<std::string>{"    *(.data.x)"}));
  EXPECT_EQ(own_words("t_termslab::take_block(std::vector<int, std::allocator<int> > const&, bool)"),
            (std::vector<std::string>{"t_termslab", "take_block"}));
  EXPECT_EQ(own_words("numbers_startup()::{lambda(t_cctx*)#3}::_FUN(t_cctx*)"),
            (std::vector<std::string>{"numbers_startup", "t_cctx", "t_cctx"}));
}

// A list against the fixture objects of the static registration test: a
// function gone, a start-up function left out; and what is not stale, judged
// as against gcc's kernel and as against another compiler's.
TEST(StartupOrder, FixtureListIsStale) {
  const t_objects o = read_objects(listed_objects((kTests / "static_registrations_fixture_O0_objects.txt").string()));
  ASSERT_TRUE(o.problems.empty()) << o.problems.front();
  ASSERT_FALSE(o.funcs.empty()) << "no fixture objects in the build folder";
  const std::vector<std::string> listed = {
      "_Z15fixture_startupv",           // listed
      "_Z10fx_setcelli.constprop.0",    // a copy of a function the objects define
      "_ZN11t_registrarC1EPFvvE",       // the complete-object constructor
      "_ZZ15fixture_startupvENKUlvE_clEv",  // a lambda of gcc's naming
      "_Z9fx_inlinev",                  // not in the objects, but its name is in the sources
      "get_available_features",         // a C name: not judged
      "_Z10fx_gone_fnv",                // gone
      "_ZN11t_registrar5resetEv",       // a member the class has not
  };
  const std::set<std::string> words = source_words(fs::path(test_source_dir()) / "tests" / "static_registrations_fixture");
  const auto required = startup_functions(o, {"fixture_startup()"});
  EXPECT_EQ(stale_entries(listed, defined_names(o), words, required, false),
            "names fx_gone_fn(), which the kernel no longer has (fx_gone_fn)\n"
            "names t_registrar::reset(), which the kernel no longer has (reset)\n"
            "leaves out layer_startup(), which every start runs\n");
  EXPECT_EQ(stale_entries(listed, defined_names(o), words, required, true),
            "names fx_inline(), which the kernel does not define\n"
            "names fx_gone_fn(), which the kernel does not define\n"
            "names t_registrar::reset(), which the kernel does not define\n"
            "leaves out layer_startup(), which every start runs\n");
}

TEST(StartupOrder, KernelListIsCurrent) {
  const fs::path script = fs::path(test_source_dir()) / "kernel" / "startup" / "startup_order.ld";
  std::ifstream in(script);
  ASSERT_TRUE(in.good()) << script;
  std::vector<std::string> malformed;
  const std::vector<std::string> listed = listed_functions(in, &malformed);
  EXPECT_TRUE(malformed.empty()) << malformed.front();
  const t_objects o = read_objects(listed_objects((kTests / "zelkcore_objects.txt").string()));
  ASSERT_TRUE(o.problems.empty()) << o.problems.front();
  std::ifstream lib(kTests / "zelkcore_library.txt");
  std::string library;
  ASSERT_TRUE(std::getline(lib, library)) << "no library named in the build folder";
  std::string problem;
  std::set<std::string> defined = linked_functions(library, &problem);
  ASSERT_EQ(problem, "") << library;
  const std::vector<std::vector<std::string>> required =
      startup_functions(o, {"zlk_startup_register()", "zelk_init"});
  ASSERT_GT(required.size(), 2u) << "no start-up functions found";
  // the list is made from gcc's kernel: any other compiler's must define what
  // it names, but for its own choice of instances and lambdas
#if defined(__GNUC__) && !defined(__clang__)
  const bool exact = false;
#else
  const bool exact = true;
#endif
  EXPECT_EQ(stale_entries(listed, defined, source_words(fs::path(test_source_dir()) / "kernel"), required, exact), "")
      << "kernel/startup/startup_order.ld is stale: run sh scripts/startup-order.sh <release build folder> "
         "(it needs valgrind), or mend its lines by hand";
}
