// Every numbered run-time error and warning raised in the kernel's sources has a
// text in both message catalogues, with the same conversions in both languages:
// a number without a text would print "message inconnu".
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "test_folders.h"

namespace {

namespace fs = std::filesystem;

// set -> number -> text
typedef std::map<int, std::map<int, std::string>> t_catalogue;

t_catalogue read_catalogue(const fs::path& p) {
  t_catalogue c;
  std::ifstream in(p);
  int set = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("$set ", 0) == 0) {
      set = std::stoi(line.substr(5));
      continue;
    }
    if (line.empty() || line[0] == '$' || !isdigit((unsigned char)line[0])) continue;
    const size_t sp = line.find(' ');
    c[set][std::stoi(line.substr(0, sp))] = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  return c;
}

// The conversions of a printf format, in order ("%%" is none).
std::string conversions(const std::string& fmt) {
  static const std::regex conv("%%|%[-+ #0]*[0-9*]*(?:\\.[0-9*]+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp]");
  std::string out;
  for (std::sregex_iterator it(fmt.begin(), fmt.end(), conv), end; it != end; ++it)
    if (it->str() != "%%") out += it->str().back();
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool word_char(char c) { return isalnum((unsigned char)c) || c == '_'; }

// The named constants "constexpr int ZLK_ERR_X = 123;" of a source. Plain
// searches: regular expressions over the whole tree are the slow part of the
// test in a checked build.
void named_constants(const std::string& s, std::map<std::string, int>& named) {
  static const std::string head = "constexpr int ZLK_ERR_";
  for (size_t p = s.find(head); p != std::string::npos; p = s.find(head, p + 1)) {
    size_t e = p + head.size();
    while (e < s.size() && word_char(s[e])) ++e;
    const std::string name = s.substr(p + 14, e - p - 14);
    if (s.compare(e, 3, " = ") != 0) continue;
    size_t d = e + 3;
    while (d < s.size() && isdigit((unsigned char)s[d])) ++d;
    if (d == e + 3 || d >= s.size() || s[d] != ';') continue;
    named[name] = std::stoi(s.substr(e + 3, d - e - 3));
  }
}

// The calls "zlk_run<kind> (" of a source, word-bounded: the kind and the
// offset just past the parenthesis. The kinds are tried in order, as an
// alternation would.
std::vector<std::pair<std::string, size_t>> error_calls(const std::string& s) {
  static const char* const kinds[] = {"error", "locerror", "warning", "error_elt_tab"};
  static const std::string head = "zlk_run";
  std::vector<std::pair<std::string, size_t>> out;
  for (size_t p = s.find(head); p != std::string::npos; p = s.find(head, p + 1)) {
    if (p > 0 && word_char(s[p - 1])) continue;
    for (const char* k : kinds) {
      const size_t n = strlen(k);
      if (s.compare(p + head.size(), n, k) != 0) continue;
      size_t e = p + head.size() + n;
      while (e < s.size() && strchr(" \t\n\v\f\r", s[e]) && s[e] != 0) ++e;
      if (e < s.size() && s[e] == '(') {
        out.emplace_back(k, e + 1);
        break;
      }
    }
  }
  return out;
}

// Numbers passed to the error layer: literal numbers and the named ZLK_ERR_
// constants, as the first numeric argument of each call (after the context and
// the source location when present). Set 2 for errors, set 3 for warnings.
std::map<int, std::set<int>> raised_numbers(const fs::path& root, std::map<int, std::string>& where) {
  std::map<std::string, int> named;
  static const std::regex first_number(
      "^\\s*(?:[A-Za-z_][^,;{}]*?,\\s*){0,2}?(\\d+|ZLK_ERR_\\w+)\\s*[,)]");
  std::map<fs::path, std::string> sources;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h" && ext != ".y") continue;
    sources[e.path()] = slurp(e.path());
    named_constants(sources[e.path()], named);
  }
  std::map<int, std::set<int>> out;
  for (const auto& [path, s] : sources)
    for (const auto& [kind, after] : error_calls(s)) {
      if (kind == "error" && s.compare(after, 1, "i") == 0) continue;
      const std::string rest = s.substr(after, 160);
      std::smatch m;
      if (!std::regex_search(rest, m, first_number)) continue;  // a number held in a variable
      const std::string tok = m[1];
      int n = isdigit((unsigned char)tok[0]) ? std::stoi(tok) : named.count(tok) ? named[tok] : -1;
      if (n < 0) continue;
      const int set = kind == "warning" ? 3 : 2;
      out[set].insert(n);
      where[set * 100000 + n] = fs::relative(path, root).string();
    }
  // an error text taken by number and reported through another call
  static const std::regex taken("\\bzlk_getmsgerror\\s*\\(\\s*(\\d+)\\s*\\)");
  for (const auto& [path, s] : sources)
    for (std::sregex_iterator m(s.begin(), s.end(), taken), end; m != end; ++m) {
      const int n = std::stoi((*m)[1]);
      out[2].insert(n);
      where[2 * 100000 + n] = fs::relative(path, root).string();
    }
  return out;
}

TEST(CatalogueNumbers, EveryRaisedNumberHasATextInBothLanguages) {
  const fs::path src(test_source_dir());
  const t_catalogue fr = read_catalogue(src / "share/locale/fr/LC_MESSAGES/zelk_msgfr.cat");
  const t_catalogue en = read_catalogue(src / "share/locale/en/LC_MESSAGES/zelk_msgen.cat");
  std::map<int, std::string> where;
  const auto raised = raised_numbers(src / "kernel", where);
  ASSERT_GT(raised.count(2) ? raised.at(2).size() : 0u, 100u) << "the scan found the error calls";
  for (const auto& [set, numbers] : raised)
    for (int n : numbers) {
      const std::string at = where[set * 100000 + n];
      const auto f = fr.count(set) ? fr.at(set).find(n) : std::map<int, std::string>::const_iterator();
      const bool infr = fr.count(set) && f != fr.at(set).end();
      const bool inen = en.count(set) && en.at(set).count(n);
      EXPECT_TRUE(infr) << "set " << set << " number " << n << " (" << at << ") has no French text";
      EXPECT_TRUE(inen) << "set " << set << " number " << n << " (" << at << ") has no English text";
      if (infr && inen) {
        EXPECT_EQ(conversions(f->second), conversions(en.at(set).at(n)))
            << "set " << set << " number " << n << ": the two texts take different arguments";
      }
    }
}

// The check itself: conversions are read in order and "%%" is not one.
TEST(CatalogueNumbers, ConversionsOfAFormat) {
  EXPECT_EQ(conversions("%s is not defined for %d%% of %5.2f"), "sdf");
  EXPECT_EQ(conversions("no argument"), "");
  EXPECT_EQ(conversions("(%d,%s) and %ld"), "dsd");
}

}  // namespace
