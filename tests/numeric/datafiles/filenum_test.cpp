// Numerical data files called directly: every reader and writer refuses a
// range whose step or first line is below 1 before the file is touched; and
// the line layer splits text into the same lines as a plain splitter, across
// buffer refills and a line longer than the first buffer.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "numeric/datafiles/filenum.h"
#include "numeric/datafiles/filenum_text.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"

namespace {

class FilenumRange : public VecnumWorld {};

TEST_F(FilenumRange, StepOrFirstLineBelowOneIsRefusedBeforeTheFile) {
  char dir[] = "/tmp/filenum_testXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/f.dat";
  t_filenum_columns columns(0);
  columns.increasesize(1);
  columns[0] = new t_detidcommon(vec({1, 2, 3}), true);
  const tabnum_borne bad[] = {{1, -1, 0, 1}, {1, 5, -2, 1}, {0, 5, 1, 1}, {-3, -1, 1, 1}};
  for (const tabnum_borne& r : bad) {
    SCOPED_TRACE(testing::Message() << r.first << ":" << r.last << ":" << r.step);
    EXPECT_TRUE(raises(122, [&] { filenum_write(path.c_str(), r, &columns, nullptr); }));
    EXPECT_TRUE(raises(122, [&] { filenumbin_write(&ctx, path.c_str(), "%e", r, &columns); }));
    EXPECT_TRUE(raises(122, [&] { filenum_read(&ctx, path.c_str(), r, nullptr, 0); }));
    EXPECT_TRUE(raises(122, [&] { filenumbin_read(&ctx, path.c_str(), "%e", r, nullptr); }));
    // refused before opening: no file was made
    EXPECT_NE(access(path.c_str(), F_OK), 0);
  }
  rmdir(dir);
}

// The lines of text ended by LF, CR LF or a lone CR; the data stops at a NUL.
// Trailing blanks and CRs are dropped, since the reader turns the CR of a
// CR LF into a blank.
std::vector<std::string> plain_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool open = false;
  for (size_t i = 0; i < text.size() && text[i]; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.push_back(cur);
      cur.clear();
      open = false;
    } else {
      cur += c;
      open = true;
    }
  }
  if (open) out.push_back(cur);
  for (auto& l : out)
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
  return out;
}

std::vector<std::string> reader_lines(const std::string& text) {
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  std::vector<std::string> out;
  {
    t_fileread b(f);
    char* end;
    while (filetext_fastfindeol(b, end, false) > 0) {
      std::string l(b.buffer + b.pos, end);
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
      out.push_back(l);
      b.pos = end - b.buffer;
      if (!filetext_fastignoreline(b, 1)) break;
    }
  }
  fclose(f);
  return out;
}

TEST(FilenumText, LinesMatchAPlainSplitterAcrossRefills) {
  std::mt19937 rng(81);
  const char* const pieces[] = {"a", "b", " ", "\t", "\n", "\r\n", "\r", "12"};
  for (int round = 0; round < 6; ++round) {
    std::string text;
    // past the first buffer of 64 KiB, with one line longer than it in some rounds
    while (text.size() < 150000) {
      if (round % 2 && text.size() > 20000 && text.size() < 21000) text += std::string(70000, 'x');
      text += pieces[rng() % 8];
    }
    if (round == 4) text[100000] = '\0';
    if (round == 5) text += "\r";
    SCOPED_TRACE(round);
    EXPECT_EQ(reader_lines(text), plain_lines(text));
  }
}

TEST(FilenumText, SpecialValuesAndWhatTheyConsume) {
  struct {
    const char* text;
    int kind;  // 0 none, 1 +inf, -1 -inf, 2 NaN
    int used;
  } const cases[] = {
      {"1.#INF", 1, 6}, {"-1.#INF00", -1, 9}, {"1.#INE", 2, 6}, {"-1.#INE+3", 2, 9}, {"7.#nan", 2, 6},
      {"NaNQ", 2, 4},   {"nan", 2, 3},        {" +Infinity", 1, 10}, {"-inf", -1, 4}, {"1.#QNAN", 0, 0},
      {"infin", 1, 3},  {"x", 0, 0},          {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    const char* end = nullptr;
    const bool found = filetext_special(c.text, (int64_t)strlen(c.text), v, &end);
    EXPECT_EQ(found, c.kind != 0);
    EXPECT_EQ(end - c.text, c.used);
    if (c.kind == 2) {
      EXPECT_TRUE(std::isnan(v));
    } else if (c.kind != 0) {
      EXPECT_EQ(v, c.kind * HUGE_VAL);
    }
  }
}

}  // namespace
