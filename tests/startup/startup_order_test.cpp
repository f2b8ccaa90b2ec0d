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

// What makes the list stale, one line each. A listed C++ function is gone when
// the linked library lacks it (a compiler's copy counts as its original) and a
// word of its name has left the sources too: a function this build inlined
// keeps its words. Names without mangling may come from the static parts of the
// libraries linked in, which not every build holds: they are not judged. Each
// of required (a function's names, aliases included) must be listed.
std::string stale_entries(const std::vector<std::string>& listed, const std::set<std::string>& defined,
                          const std::set<std::string>& words,
                          const std::vector<std::vector<std::string>>& required) {
  std::ostringstream bad;
  const std::set<std::string> names(listed.begin(), listed.end());
  for (const std::string& n : listed) {
    const std::string original = n.substr(0, n.find('.'));
    if (n.compare(0, 2, "_Z") != 0 || defined.count(n) || defined.count(original)) continue;
    const std::string shown = demangled(original);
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

const fs::path kTests = fs::path(ZELK_BUILD_DIR) / "tests";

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
// function gone, a start-up function left out; and what is not stale.
TEST(StartupOrder, FixtureListIsStale) {
  const t_objects o = read_objects(listed_objects((kTests / "static_registrations_fixture_O0_objects.txt").string()));
  ASSERT_TRUE(o.problems.empty()) << o.problems.front();
  ASSERT_FALSE(o.funcs.empty()) << "no fixture objects in the build folder";
  const std::vector<std::string> listed = {
      "_Z15fixture_startupv",           // listed
      "_Z10fx_setcelli.constprop.0",    // a copy of a function the objects define
      "_Z9fx_inlinev",                  // not in the objects, but its name is in the sources
      "get_available_features",         // a C name: not judged
      "_Z10fx_gone_fnv",                // gone
      "_ZN11t_registrar5resetEv",       // a member the class has not
  };
  const std::set<std::string> words = source_words(fs::path(ZELK_SOURCE_DIR) / "tests" / "static_registrations_fixture");
  EXPECT_EQ(stale_entries(listed, defined_names(o), words, startup_functions(o, {"fixture_startup()"})),
            "names fx_gone_fn(), which the kernel no longer has (fx_gone_fn)\n"
            "names t_registrar::reset(), which the kernel no longer has (reset)\n"
            "leaves out layer_startup(), which every start runs\n");
}

TEST(StartupOrder, KernelListIsCurrent) {
  const fs::path script = fs::path(ZELK_SOURCE_DIR) / "kernel" / "startup" / "startup_order.ld";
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
  EXPECT_EQ(stale_entries(listed, defined, source_words(fs::path(ZELK_SOURCE_DIR) / "kernel"), required), "")
      << "kernel/startup/startup_order.ld is stale: run sh scripts/startup-order.sh <release build folder> "
         "(it needs valgrind), or mend its lines by hand";
}
