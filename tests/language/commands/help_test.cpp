// Help topics: the texts handed to the viewers (no viewer is started here) and
// the start of a viewer without a shell.
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>
#include "language/commands/cmd_help.h"
#include "language/interp_testing.h"
#include "runtime/messages/messages.h"
#include "runtime/system/system.h"
#include "../../runtime/standin.h"

namespace {

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(Help, TopicPages) {
  struct {
    const char* topic;
    const char* page;
  } const cases[] = {{"cos", "costabnum"}, {"MIN", "MINterme"}, {"Exp", "EExp"}, {"max", "maxelt"},
                     {"coef_num", "coef_num"}, {"cosh", "cosh"}};
  for (const auto& c : cases) EXPECT_STREQ(help_exception(c.topic), c.page);
}

// Every word has its help, and a spelling of a word given by also= says which
// word it spells, so that "help MACRO;" shows the help of macro.
TEST(Help, TextsOfWords) {
  struct {
    const char* word;
    const char* spelling_of;
  } const cases[] = {{"macro", ""}, {"MACRO", "macro"}, {"I", "i"}, {"exit", "quit"}, {"naftab", ""}};
  for (const auto& c : cases) {
    const t_help_text* h = help_text(c.word);
    ASSERT_NE(h, nullptr) << c.word;
    EXPECT_STREQ(h->spelling_of, c.spelling_of) << c.word;
  }
  EXPECT_EQ(help_text("nosuchword"), nullptr);
  EXPECT_EQ(help_text(""), nullptr);
  EXPECT_NE(strstr(help_text("naftab")->calls, "naftab(x, y, A, F, n, step, t0, k)\n"), nullptr);
}

TEST(Help, ViewerTargets) {
  const std::string dir = zlk_getzelkdir();
  ASSERT_EQ(set_language("fr", 1), 1);
  EXPECT_EQ(help_chm_target("my_proc"), dir + "zelk.chm::/my_005fproc.html");
  EXPECT_EQ(help_chm_target("cos"), dir + "zelk.chm::/costabnum.html");
  EXPECT_EQ(help_chm_target(nullptr), dir + "zelk.chm");
  EXPECT_EQ(help_html_url("a_b"), "file://" + dir + "zelk.html#a_b");
  ASSERT_EQ(set_language("en", 1), 1);
  EXPECT_TRUE(ends_with(help_html_url("sin"), "zelk_en.html#sintabnum"));
  EXPECT_TRUE(ends_with(help_html_url(nullptr), "zelk_en.html"));
  EXPECT_TRUE(ends_with(help_chm_target("x"), "zelk_en.chm::/x.html"));
  set_language("fr", 1);
}

// A path that does not exist, and an argument that a shell would read as a
// command creating it.
std::string shell_bait(std::string* path) {
  char buf[] = "/tmp/zelk_help_XXXXXX";
  const int fd = mkstemp(buf);
  if (fd >= 0) { close(fd); unlink(buf); }
  *path = buf;
  return "x; touch " + *path;
}

// The argument reaches the program as it is: no shell reads it.
TEST(Help, ViewerStartsWithoutAShell) {
  std::string path;
  const std::string arg = shell_bait(&path);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(zlk_startdetached("true", arg.c_str()), 0);
  EXPECT_NE(zlk_startdetached("zelk-no-such-viewer", "x"), 0);
  usleep(300000);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// The viewer is waited for: its exit status is known, an argument is one word
// that no shell reads, and a program that is not there is an error number.
TEST(Help, ViewerRunsWithoutAShellAndGivesItsStatus) {
  std::string path;
  const std::string arg = shell_bait(&path);
  ASSERT_FALSE(path.empty());
  int status = -1;
  EXPECT_EQ(zlk_runprogram("true", arg.c_str(), &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_EQ(zlk_runprogram("false", "x", &status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(zlk_runprogram("zelk-no-such-viewer", "x", &status), ENOENT);
}

class HelpNames : public InterpWorld {};

TEST_F(HelpNames, UnknownNameIsAnError) {
  EXPECT_TRUE(raises(552, [&] { EXPECT_EQ(help(&ctx, "nosuch"), 0); }));
}

}  // namespace
