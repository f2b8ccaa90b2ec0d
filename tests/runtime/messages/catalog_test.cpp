#include <gtest/gtest.h>

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/messages/zlk_catalog.h"
#include "test_folders.h"

namespace {

// Writes a catalogue file and opens it.
struct t_catfile {
  std::string path;
  zlk_nl_catd cat;
  explicit t_catfile(const std::string& text) {
    char name[] = "/tmp/zlkcatXXXXXX";
    int fd = mkstemp(name);
    path = name;
    FILE* f = fdopen(fd, "w");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    testing::internal::CaptureStderr();
    cat = zlk_catopen(path.c_str(), 0);
    complaint = testing::internal::GetCapturedStderr();
  }
  ~t_catfile() {
    zlk_catclose(cat);
    remove(path.c_str());
  }
  bool ok() const { return cat != ZLK_CATD_FAILURE; }
  std::string get(int set, int n) const { return zlk_catgets(cat, set, n, "DEFAULT"); }
  std::string complaint;
};

}  // namespace

TEST(Catalog, MessageLines) {
  struct Case {
    std::string text;
    int set, n;
    const char* want;
  } cases[] = {
      // escapes replaced, trailing blanks and line end removed
      {"$set 2\n12 Erreur \\\"%s\\\"\\n  \n", 2, 12, "Erreur \"%s\"\n"},
      {"$set 1\n7 a\\tb\\vc\\\\d\n", 1, 7, "a\tb\vc\\d"},
      // an escape first and an escaped backslash before a letter
      {"$set 1\n6 \\\\n\\tx\n", 1, 6, "\\n\tx"},
      // leading blanks and sign before the number; blanks after it skipped
      {"$set 1\n  +5 \t  texte\n", 1, 5, "texte"},
      // a later line with the same number replaces the text
      {"$set 1\n3 first\n3 second\n", 1, 3, "second"},
      // a line of blanks is message 0 with the empty text
      {"$set 1\n0 zero\n   \n", 1, 0, ""},
      // plain double quotes are ordinary characters; "$" lines are comments
      {"$ comment\n$set 1\n$quote \"\n4 \"dit\"\n", 1, 4, "\"dit\""},
      // a message of exactly 510 bytes with its line end is accepted
      {"$set 1\n8 " + std::string(507, 'x') + "\n", 1, 8, nullptr},
      // without a line end at the end of the file
      {"$set 1\n9 last", 1, 9, "last"},
  };
  for (const Case& c : cases) {
    t_catfile f(c.text);
    ASSERT_TRUE(f.ok()) << c.text << f.complaint;
    if (c.want)
      EXPECT_EQ(f.get(c.set, c.n), c.want) << c.text;
    else
      EXPECT_EQ(f.get(c.set, c.n).size(), 507u);
  }
}

TEST(Catalog, SetsAndMissingMessages) {
  t_catfile f("$set 3\n1 un\n$set 1\n2 deux\n$set 3\n5 cinq\n");
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.get(3, 1), "un");  // defining set 3 again continues it
  EXPECT_EQ(f.get(3, 5), "cinq");
  EXPECT_EQ(f.get(1, 2), "deux");
  EXPECT_EQ(f.get(2, 1), "DEFAULT");  // set never defined
  EXPECT_EQ(f.get(3, 3), "DEFAULT");  // gap inside a set
  EXPECT_EQ(f.get(3, 6), "DEFAULT");  // beyond the count
  EXPECT_EQ(f.get(9, 0), "DEFAULT");
  EXPECT_EQ(f.get(-1, 0), "DEFAULT");
  EXPECT_EQ(f.get(1, -1), "DEFAULT");
  EXPECT_STREQ(zlk_catgets(ZLK_CATD_FAILURE, 1, 1, "D"), "D");
  EXPECT_EQ(zlk_catclose(ZLK_CATD_FAILURE), 0);
  EXPECT_EQ(zlk_catopen("/nonexistent/zelk.cat", 0), ZLK_CATD_FAILURE);
}

// A malformed line makes the whole open fail and is named on the error stream.
TEST(Catalog, RejectedLines) {
  struct Case {
    std::string text;
    const char* line;
  } cases[] = {
      {"$set 1\n12x texte\n", ":2:"},                         // number followed by a letter
      // too long: refused instead of being split into two lines
      {"$set 1\n1 ok\n5 " + std::string(508, 'y') + "\n", ":3: line of 511 bytes"},
      {"$set 1\n1 " + std::string(600, 'z') + "\n2 ok\n", ":2: line of 603 bytes"},
      {"1 before any set\n$set 1\n", ":1:"},
      {"$set 1\n-3 negative\n", ":2:"},
      {"$set -1\n", ":1:"},
      {"$set 99999999999999999999\n", ":1:"},
      {"$set\n", ":1:"},
      {"$set 1\n4 bad \\q escape\n", ":2:"},
      {"$set 1\n4 ends with \\\n", ":2:"},
  };
  for (const Case& c : cases) {
    t_catfile f(c.text);
    EXPECT_FALSE(f.ok()) << c.text;
    EXPECT_NE(f.complaint.find(f.path + c.line), std::string::npos) << c.text << " -> " << f.complaint;
  }
}

// A message line's number and text are what the C library's strtol reads and
// what is left around it, on random lines: signs, blanks, leading zeros,
// letters after the number, numbers at and past the largest accepted one and
// past what a long holds. (Numbers just below the largest are left out: a set
// holds a slot for every number up to its largest.)
TEST(Catalog, MessageNumbersReadAsTheLibraryReadsThem) {
  const char* const pieces[] = {"", " ", "\t", "  ", "+", "-", "0", "00", "x", "7", "\v", "\r"};
  const char* const numbers[] = {"", "0", "00", "2147483647", "2147483648", "9999999999", "99999999999999999999999"};
  for (const unsigned seed : {20270102u, unsigned(std::random_device{}())}) {
    std::mt19937 g(seed);
    for (int k = 0; k < 1000; ++k) {
      std::string line;
      for (int i = int(g() % 3); i > 0; --i) line += pieces[g() % std::size(pieces)];
      line += g() % 3 ? std::to_string(g() % 1000) : numbers[g() % std::size(numbers)];
      for (int i = int(g() % 3); i > 0; --i) line += pieces[g() % std::size(pieces)];
      if (g() % 2) line += " texte " + std::to_string(k);
      for (int i = int(g() % 2); i > 0; --i) line += pieces[g() % std::size(pieces)];
      // what the library reads
      char* end;
      errno = 0;
      const long v = strtol(line.c_str(), &end, 10);
      const bool ok = (*end == '\0' || isspace(static_cast<unsigned char>(*end))) && errno != ERANGE && v >= 0 &&
                      v < INT32_MAX;
      const char* t = end;
      while (*t && isspace(static_cast<unsigned char>(*t))) ++t;
      std::string text = t;
      while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
      t_catfile f("$set 1\n" + line + "\n");
      ASSERT_EQ(f.ok(), ok) << "seed " << seed << " line \"" << line << "\" " << f.complaint;
      if (ok) ASSERT_EQ(f.get(1, int(v)), text) << "seed " << seed << " line \"" << line << "\"";
    }
  }
}

namespace {

// Numbers of a catalogue file with the printf conversions of each text, in order.
std::map<std::pair<int, int>, std::string> conversions(const std::string& path) {
  std::map<std::pair<int, int>, std::string> out;
  zlk_nl_catd cat = zlk_catopen(path.c_str(), 0);
  EXPECT_NE(cat, ZLK_CATD_FAILURE) << path;
  std::ifstream in(path);
  std::string line;
  int set = 0;
  while (std::getline(in, line)) {
    if (line.rfind("$set", 0) == 0) {
      set = std::stoi(line.substr(5));
      continue;
    }
    if (line.empty() || line[0] == '$') continue;
    int n = std::stoi(line);
    std::string text = zlk_catgets(cat, set, n, "");
    std::string conv;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') continue;
      size_t j = i + 1;
      while (j < text.size() && strchr("-+ #0123456789.hlqjzt", text[j])) ++j;
      conv += text.substr(i, j + 1 - i) + " ";
      i = j;
    }
    out[{set, n}] = conv;
  }
  zlk_catclose(cat);
  return out;
}

}  // namespace

// Both languages hold the same messages, each used as a printf format with the same
// arguments: the conversions must match one for one.
TEST(Catalog, ShippedCataloguesAgree) {
  const std::string root = test_source_dir() + "/share/locale/";
  auto fr = conversions(root + "fr/LC_MESSAGES/zelk_msgfr.cat");
  auto en = conversions(root + "en/LC_MESSAGES/zelk_msgen.cat");
  EXPECT_FALSE(fr.empty());
  EXPECT_EQ(fr.size(), en.size());
  for (const auto& [key, conv] : fr) {
    auto it = en.find(key);
    ASSERT_NE(it, en.end()) << "set " << key.first << " message " << key.second << " missing in English";
    EXPECT_EQ(it->second, conv) << "set " << key.first << " message " << key.second;
  }
}
