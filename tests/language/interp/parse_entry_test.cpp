// Script files and kernel strings entering the interpreter.
#include <cstdio>
#include <string>
#include <vector>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/system/system.h"
#include "language/interp_testing.h"
#include "language/interp/parse_entry.h"
#include "language/frontend/treeparse.h"
#include "runtime/standin.h"
#include "runtime/capture.h"

namespace {

using ParseEntry = InterpWorld;

FILE* file_with(const std::string& text) {
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  return f;
}

// The first and last offsets of every statement of a parsed file.
std::vector<std::pair<int, int>> statement_offsets(const treeabs* root) {
  std::vector<std::pair<int, int>> r;
  for (const lparaabs* l = root->children; l; l = l->next)
    r.emplace_back(l->item->u.tree->loc.tl_first_offset, l->item->u.tree->loc.tl_last_offset);
  return r;
}

TEST_F(ParseEntry, CarriageReturnsKeepTheFileOffsets) {
  const std::string lf = "a = 1;\nbb = 22;\nccc;\n";
  const std::string crlf = "a = 1;\r\nbb = 22;\r\nccc;\r\n";
  sttreeparse p1{}, p2{};
  ASSERT_TRUE(tree_loadfile(&ctx, file_with(lf), "lf.t", p1));
  const auto o1 = statement_offsets(p1.root);
  tree_unloadfile(&ctx, p1);
  ASSERT_TRUE(tree_loadfile(&ctx, file_with(crlf), "crlf.t", p2));
  const auto o2 = statement_offsets(p2.root);
  EXPECT_EQ(p2.code->text[6], ' ');  // the CR of "\r\n" reads as a blank
  EXPECT_EQ(p2.code->length, int(crlf.size()));
  tree_unloadfile(&ctx, p2);
  ASSERT_EQ(o1.size(), 3u);
  ASSERT_EQ(o2.size(), 3u);
  EXPECT_EQ(o1[0], o2[0]);
  // Every later statement sits one character further on per line end before it.
  EXPECT_EQ(o2[1].first, o1[1].first + 1);
  EXPECT_EQ(o2[2].first, o1[2].first + 2);
  EXPECT_EQ(tree_run_getpile(&ctx), pile);  // the file frames are gone
}

TEST_F(ParseEntry, FileEndingInsideACommentRunsNothing) {
  sttreeparse p{};
  bool ok = true;
  EXPECT_TRUE(raises(476, [&] { ok = tree_loadfile(&ctx, file_with("a = 1;\n/* never closed\n"), "c.t", p); }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(tree_run_getpile(&ctx), pile);
  EXPECT_EQ(p.code, nullptr);
}

TEST_F(ParseEntry, KernelStringsRunUnlessAnErrorIsSet) {
  EXPECT_EQ(capture_stdout([] { zelk("12; 13$ \"s\";"); }), "\t 12\n\t\"s\"\n");
  zlk_seterrorflag(1);
  EXPECT_EQ(capture_stdout([] { zelk("14;"); }), "");
  zlk_seterrorflag(0);
  // A run-time error ends the run: what follows it does not run, the flag stays.
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(tmpfile());
  EXPECT_EQ(capture_stdout([] { zelk("15; \"a\" + 1; 16;"); }), "\t 15\n");
  EXPECT_EQ(zlk_errorflag(), 1);
  fclose(zlk_getstderr());
  zlk_setstderr(olderr);
  zlk_seterrorflag(0);
  // Joined pieces of any length.
  std::string digits(3000, '7');
  std::string out = capture_stdout([&] { Mzelk("\"", digits.c_str(), "\";", nullptr); });
  EXPECT_EQ(out, "\t\"" + digits + "\"\n");
}

TEST_F(ParseEntry, IncludeSearchAndLastFile) {
  EXPECT_TRUE(quiet([&] { zlk_include(&ctx, nullptr, false); }));  // nothing included yet
  EXPECT_TRUE(raises(6, [&] { zlk_include(&ctx, "no_such_file_here.t", false); }));
  char name[] = "/tmp/zelk_includeXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const char body[] = "31;\n";
  ASSERT_EQ(write(fd, body, sizeof body - 1), ssize_t(sizeof body - 1));
  close(fd);
  EXPECT_EQ(capture_stdout([&] { zlk_include(&ctx, name, true); }), "\t 31\n");
  EXPECT_STREQ(zlk_include_getlast(), name);
  EXPECT_EQ(capture_stdout([&] { zlk_include(&ctx, nullptr, false); }), "\t 31\n");
  unlink(name);
}

t_chaine* text_value(const char* s) { return new t_chaine(nullptr, 0, strdup(s)); }

TEST_F(ParseEntry, KernelStringsSeeTheObjectsBoundToNames) {
  EXPECT_EQ(capture_stdout([] { Mzelkpar("p; q;", "p", 2, text_value("one"), "q", 2, text_value("two"), nullptr); }),
            "p = \"one\"\nq = \"two\"\n");
  // The names were local to the run.
  EXPECT_EQ(recherche_symbole(&ctx, "p"), nullptr);
  t_idcommon* r = Mzelkparandreturnid("r", "r = p$", "p", 2, text_value("abc"), nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(static_cast<t_chaine*>(r)->getBuffer(), "abc");
  r->Vdelete();
  // A name the run does not set gives nothing; a parse error runs nothing.
  EXPECT_EQ(Mzelkparandreturnid("nothere", "1$", "p", 2, text_value("x"), nullptr), nullptr);
  EXPECT_EQ(tree_run_getpile(&ctx), pile);
}

void bad_parameter_kind() {
  t_cctx c;
  t_cctx::setLocalCctx(&c);
  Mzelkpar("1;", "p", 1, nullptr, nullptr);
}
TEST(ParseEntryDeathTest, ParameterKindOtherThanAnObjectIsInternalError1010) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(bad_parameter_kind(), testing::ExitedWithCode(1), "Mzelkpar");
}

TEST_F(ParseEntry, NestingBeyondTheParserStackIsMemoryExhausted) {
  struct {
    int depth;
    bool exhausted;
  } cases[] = {{20000, false}, {1500000, true}};
  for (const auto& c : cases) {
    std::string text = "1;";
    for (int k = 0; k < c.depth; ++k) text += "(";
    text += "7";
    for (int k = 0; k < c.depth; ++k) text += ")";
    text += ";";
    std::string out;
    const std::string err = capture_stderr([&] { out = capture_stdout([&] { zelk(text.c_str()); }); });
    EXPECT_EQ(err.find("memory exhausted") != std::string::npos, c.exhausted) << c.depth;
    // A failed parse runs nothing, not even the statement before.
    EXPECT_EQ(out, c.exhausted ? "" : "\t 1\n\t 7\n") << c.depth;
    EXPECT_EQ(zlk_errorflag() != 0, c.exhausted);
    zlk_seterrorflag(0);
  }
}

// Paths longer than the old 520-character buffers: the include search, the last
// included file and the current file name grow with them.
TEST_F(ParseEntry, LongPathsGrow) {
  char base[] = "/tmp/zelk_longXXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  std::string dir = base;
  std::vector<std::string> made;
  for (char c : {'a', 'b', 'c'}) {
    dir += "/" + std::string(200, c);
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    made.push_back(dir);
  }
  const std::string path = dir + "/f.t";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("32;\n\"x\" + 1;\n", f);
  fclose(f);
  std::string out;
  const std::string err = capture_stderr([&] { out = capture_stdout([&] { zlk_include(&ctx, path.c_str(), true); }); });
  EXPECT_EQ(out, "\t 32\n");
  EXPECT_NE(err.find(path), std::string::npos);  // the error names the whole path
  EXPECT_EQ(zlk_include_getlast(), path);
  zlk_seterrorflag(0);

  // A relative run-pile name is completed with the working directory.
  const std::string relative = std::string(300, 'r') + "/" + std::string(300, 's') + ".t";
  tree_run_setpile(&ctx, erunpile_file, relative.c_str(), nullptr, nullptr);
  t_tree_loc loc{0, 0, 0, 1, 1};
  char* name = zlk_run_getcurrentfilename(&loc);
  ASSERT_NE(name, nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(name), std::string(cwd) + "/" + relative);
  free(name);
  tree_run_removepile(&ctx, tree_run_getpile(&ctx));

  unlink(path.c_str());
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
  rmdir(base);
}

// Console lines handed over as the front end's read-line hook does.
std::vector<const char*> s_lines;
size_t s_read = 0;
const char* next_line(FILE*) { return s_read < s_lines.size() ? s_lines[s_read++] : nullptr; }

TEST_F(ParseEntry, ConsoleRunsStatementsOneByOneAndDropsTheRestOfAFailingLine) {
  s_lines = {"1; 2;\n", "\"x\" - 1; 3;\n", "4;\n", "5; quit 7;\n", "6;\n"};
  s_read = 0;
  zlk_setfunchook_iochar(next_line, nullptr, nullptr);
  int status = 0;
  std::string out;
  const std::string errtext = capture_stderr([&] { out = capture_stdout([&] { status = yy_startparse(); }); });
  zlk_setfunchook_iochar(nullptr, nullptr, nullptr);
  // 3 went with the failing statement; the error was reported once and cleared.
  EXPECT_EQ(out, "\t 1\n\t 2\n\t 4\n\t 5\n");
  size_t reports = 0;
  for (size_t p = errtext.find("ZELK["); p != std::string::npos; p = errtext.find("ZELK[", p + 1)) ++reports;
  EXPECT_EQ(reports, 1u) << errtext;
  EXPECT_FALSE(zlk_errorflag());
  // quit ends the loop after its statement, with the status it asks for: the
  // last line is never read.
  EXPECT_EQ(status, 7);
  EXPECT_EQ(s_read, 4u);
  EXPECT_EQ(tree_run_getpile(&ctx), pile);
  ctx.setStopLoop(false);
  // Lines from the front end are typed by a person: the error does not fail
  // the session, which a quit without a status ends as a success.
  s_lines = {"\"x\" - 1;\n", "quit\n", "6;\n"};
  s_read = 0;
  zlk_setfunchook_iochar(next_line, nullptr, nullptr);
  capture_stderr([&] { out = capture_stdout([&] { status = yy_startparse(); }); });
  zlk_setfunchook_iochar(nullptr, nullptr, nullptr);
  EXPECT_EQ(status, ZLK_EXIT_SUCCESS);
  EXPECT_EQ(s_read, 2u);
  ctx.setStopLoop(false);
}

// Memory running out while a line is read (here the read-line hook, as the
// line editor's allocation would) fails that line with error 436 at the
// prompt: the values made before live on and the next lines run.
const char* line_or_nomemory(FILE*) {
  if (s_read < s_lines.size() && s_lines[s_read] == nullptr) {
    ++s_read;
    throw t_zlk_nomemory(112, "SYSCHECKMALLOCSIZE");
  }
  return next_line(nullptr);
}

TEST_F(ParseEntry, MemoryRunningOutWhileReadingFailsThatLineAlone) {
  s_lines = {"a = 5$\n", nullptr, "a + 1;\n", "b = a", nullptr, "a + 2;\n"};
  s_read = 0;
  zlk_setfunchook_iochar(line_or_nomemory, nullptr, nullptr);
  int status = -1;
  std::string out;
  const std::string errtext =
      capture_stderr([&] { out = capture_stdout([&] { status = yy_startparse(); }); });
  zlk_setfunchook_iochar(nullptr, nullptr, nullptr);
  // the statement begun on the line before goes with the failed read
  EXPECT_EQ(out, std::string(25, ' ') + "6\n" + std::string(25, ' ') + "7\n");
  size_t reports = 0;
  for (size_t p = errtext.find("ZELK["); p != std::string::npos; p = errtext.find("ZELK[", p + 1)) ++reports;
  EXPECT_NE(errtext.find(" 112 "), std::string::npos) << errtext;
  EXPECT_EQ(reports, 2u) << errtext;
  EXPECT_FALSE(zlk_errorflag());
  EXPECT_EQ(status, ZLK_EXIT_SUCCESS);
  EXPECT_EQ(s_read, s_lines.size());
  EXPECT_EQ(tree_run_getpile(&ctx), pile);
  ctx.setStopLoop(false);
}

// The history receives the text of every statement that ran without error.
TEST_F(ParseEntry, HistoryKeepsTheStatementsThatRan) {
  char dir[] = "/tmp/zelkhistXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  snprintf(ctx.get_chemin_history(), t_cctx::PATHSIZE, "%s/", dir);
  ctx.ouvre_fichier_history("w+");
  ASSERT_EQ(ctx.is_history_ouvert(), 1);
  s_lines = {"1;  2$\n", "\"x\" - 1;\n", "3;\n"};
  s_read = 0;
  zlk_setfunchook_iochar(next_line, nullptr, nullptr);
  capture_stderr([&] { capture_stdout([&] { yy_startparse(); }); });
  zlk_setfunchook_iochar(nullptr, nullptr, nullptr);
  ctx.ferme_fichier_history();
  const std::string name = std::string(dir) + "/history.zelk";
  std::string text;
  if (FILE* f = fopen(name.c_str(), "r")) {
    for (int c; (c = fgetc(f)) != EOF;) text += char(c);
    fclose(f);
  }
  EXPECT_EQ(text, "1;\n2$\n3;\n");
  remove(name.c_str());
  rmdir(dir);
}

}  // namespace

// Console text grows a piece at a time; a text that a procedure or a frame still
// holds must keep what it had, while the parse's own text may grow in place.
TEST(SharedText, AppendingKeepsHeldTextsAndJoinsEveryPiece) {
  sttreeparse p{};
  tree_setchar(&p, "ab");
  treesharedcode* held = p.code;
  treesharedcode_attach(held);
  tree_setchar(&p, "cd");
  ASSERT_NE(p.code, held);
  EXPECT_STREQ(held->text, "ab");
  EXPECT_EQ(held->length, 3);
  treesharedcode_detach(held);

  std::string expected = "abcd";
  for (int k = 0; k < 2000; ++k) {
    const std::string piece = std::to_string(k) + (k % 7 == 0 ? "\n" : " ");
    tree_setchar(&p, piece.c_str());
    expected += piece;
  }
  EXPECT_EQ(std::string(p.code->text), expected);
  EXPECT_EQ(p.code->length, int(expected.size() + 1));
  held = p.code;
  treesharedcode_attach(held);
  tree_setchar(&p, "end");
  EXPECT_EQ(std::string(held->text), expected);
  EXPECT_EQ(std::string(p.code->text), expected + "end");
  treesharedcode_detach(held);
  treesharedcode_detach(p.code);
}
