/*
 * Checks what the console returns or writes for input reading, prompts, word completion and screen
 * clearing. The reading tests put bytes into a pipe through t_pipe and take them back with
 * zlk_readchar or zlk_flushreadchar. The prompt, the input hooks and the local context outlive a
 * single test, so a test sets the prompt it relies on and takes its hooks and contexts away at its
 * end.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/objects/cctx.h"
#include "runtime/renderers/render.h"
#include "runtime/console/zlk_console.h"
#include "runtime/system/zlk_state.h"

namespace {

// A stream reading what the test wrote into a pipe.
struct t_pipe {
  // The stream in owns fd[0] once fdopen has it; fd[1] becomes -1 in done(), so the destructor
  // does not close it twice.
  int fd[2];
  FILE* in;
  t_pipe() {
    EXPECT_EQ(pipe(fd), 0);
    in = fdopen(fd[0], "r");
  }
  ~t_pipe() {
    fclose(in);
    if (fd[1] >= 0) close(fd[1]);
  }
  // One thread both writes and reads, so a text has to fit in the pipe's buffer; a longer one
  // would wait for a reader that never comes.
  void write(const std::string& s) { EXPECT_EQ(::write(fd[1], s.data(), s.size()), (ssize_t)s.size()); }
  // Closing the writing end lets the reader meet the end of input, which ends the loops on
  // zlk_readchar.
  void done() {
    close(fd[1]);
    fd[1] = -1;
  }
};

TEST(Console, LongLinesComeInPieces) {
  setprompt("");
  t_pipe p;
  p.write(std::string(600, 'x') + "\nab\n");
  p.done();
  std::vector<size_t> lengths;
  while (const char* l = zlk_readchar(p.in)) lengths.push_back(strlen(l));
  // A piece holds at most 509 bytes: the first line's 601 bytes, line feed included, come as 509
  // and 92.
  EXPECT_EQ(lengths, (std::vector<size_t>{509, 92, 3}));
}

// A zero byte read from the input stays in its line, which keeps its whole length
// (the scanner reports the byte where it stands); a long line's pieces too.
TEST(Console, ZeroBytesStayInTheirLine) {
  setprompt("");
  t_pipe p;
  // The length 6 is given because a string built from the literal alone would stop at its first
  // zero byte. In the long line the zero is byte 509, the last one of the first piece.
  p.write(std::string("a\0b\n\0\n", 6) + std::string(508, 'x') + std::string(1, '\0') + "yz\n");
  p.done();
  std::vector<std::string> lines;
  while (const char* l = zlk_readchar(p.in)) lines.emplace_back(l, zlk_readchar_length());
  EXPECT_EQ(lines, (std::vector<std::string>{std::string("a\0b\n", 4), std::string("\0\n", 2),
                                             std::string(508, 'x') + std::string(1, '\0'), "yz\n"}));
}

TEST(Console, HookReplacesTerminal) {
  // The hooks are plain function pointers, so their lambdas cannot capture; a static counter is
  // reachable without that.
  static int calls = 0;
  zlk_setfunchook_iochar([](FILE*) -> const char* { return ++calls == 1 ? "line\n" : nullptr; }, nullptr,
                         [](FILE*) { return 1; });
  EXPECT_STREQ(zlk_readchar(stdin), "line\n");
  EXPECT_EQ(zlk_readchar(stdin), nullptr);
  zlk_seterrorflag(0);
  zlk_pause_an(stdin);  // the hook asks to stop the script
  EXPECT_EQ(zlk_errorflag(), 1);
  zlk_seterrorflag(0);
  zlk_setfunchook_iochar(nullptr, nullptr, nullptr);
}

TEST(Console, FlushPendingInput) {
  t_pipe p;
  // The writing end is open and nothing is pending, so null has to come back at once instead of a
  // wait for input.
  EXPECT_EQ(zlk_flushreadchar(p.in), nullptr);
  p.write("ab\r");
  char* s = zlk_flushreadchar(p.in);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "ab\n");
  EXPECT_EQ(zlk_flushreadchar(p.in), nullptr);
  // Input already read ahead into the stream's buffer is drained too.
  p.write("x\ny\n");
  // Reading one character moves the other waiting bytes into the stream's own buffer, where the
  // descriptor no longer shows them.
  EXPECT_EQ(fgetc(p.in), 'x');
  s = zlk_flushreadchar(p.in);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "\ny\n");
  // More than one growth step.
  std::string big(1500, 'z');
  p.write(big);
  s = zlk_flushreadchar(p.in);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(s), big);
}

TEST(Console, ContinuationPrompts) {
  struct {
    int blocs, comments;
    const char* prompt;
  } cases[] = {{1, 0, "{> "}, {2, 1, "{{/*> "}, {0, 2, "/*/*> "}, {0, 0, "> "}};
  for (auto& c : cases) {
    // Setting the prompt anew drops the marks of the case before; {0, 0} would otherwise still
    // show the comment marks of {0, 2}.
    setprompt("> ");
    setprompt_bloc(c.blocs);
    setprompt_comment(c.comments);
    EXPECT_STREQ(zlk_getprompt(), c.prompt) << c.blocs << c.comments;
  }
  setprompt("> ");
  setprompt_bloc(1);
  setprompt_bloc(0);  // unchanged until the next setprompt
  EXPECT_STREQ(zlk_getprompt(), "{> ");
  // HTML output keeps the prompt as it is.
  t_cctx c;
  t_render html(4);
  c.setRender(&html);
  t_cctx::setLocalCctx(&c);
  setprompt("> ");
  setprompt_bloc(3);
  EXPECT_STREQ(zlk_getprompt(), "> ");
  // The context and its renderer end with this test, so the local context must not go on pointing
  // to them.
  t_cctx::setLocalCctx(nullptr);
}

// A statement begun on the lines before shows in a person's prompt, outside
// blocks and comments (whose prompts say so already), and goes with the line;
// an abandonment is taken once.
TEST(Console, PendingStatementPrompt) {
  struct {
    bool pending, interactive;
    int blocs;
    const char* prompt;
  } cases[] = {{true, true, 0, "..> "}, {true, false, 0, "> "}, {true, true, 1, "{> "}, {false, true, 0, "> "}};
  for (auto& c : cases) {
    setprompt("> ");
    setprompt_bloc(c.blocs);
    setprompt_pending(c.pending, c.interactive);
    EXPECT_STREQ(zlk_getprompt(), c.prompt) << c.pending << c.interactive << c.blocs;
    EXPECT_EQ(zlk_statementpending(), c.pending);
    // The pending mark goes as soon as it is cleared, whereas the "{" of a block stays until the
    // next setprompt.
    setprompt_pending(false, false);
    EXPECT_STREQ(zlk_getprompt(), c.blocs ? "{> " : "> ");
    EXPECT_FALSE(zlk_statementpending());
  }
  EXPECT_FALSE(zlk_takeabandon());
  zlk_abandonstatement();
  EXPECT_TRUE(zlk_takeabandon());
  EXPECT_FALSE(zlk_takeabandon());
}

TEST(Console, DefaultPrompts) {
  struct {
    int kind;
    const char* normal;
    const char* maple;
  } cases[] = {{0, "> ", "maple> "},
               {2, "<prompt/>", "<prompt/>"},
               {4, "<!-- newprompt='zelk' --><prompt/>", "<!-- newprompt='maple' --><prompt/>"},
               {1, "<!-- newprompt='zelk' --><prompt/>", "<!-- newprompt='maple' --><prompt/>"}};
  for (auto& k : cases) {
    t_cctx c;
    t_render r(k.kind);
    c.setRender(&r);
    setdefaultprompt_default(&c);
    EXPECT_STREQ(getdefaultprompt_zelkstate(), k.normal);
    EXPECT_STREQ(getdefaultprompt_maplestate(), k.maple);
  }
  EXPECT_STREQ(getdefaultprompt_gracestate(), "<!-- newprompt='grace' --><prompt/>");
}

TEST(Console, Separators) {
  // Looping over a std::string leaves out the closing zero that a bare literal would add. Opening
  // brackets separate words, closing ones do not.
  for (char c : std::string(" \t\n$%(*+-/;<=>[{")) EXPECT_EQ(zlk_completion_character_is_separator(c), 1) << c;
  for (char c : std::string("ax_0)]}.,\"")) EXPECT_EQ(zlk_completion_character_is_separator(c), 0) << c;
}

// The common extension over stand-in candidate tables.
TEST(Console, CompletionResult) {
  // The completion is what all names share beyond the prefix: "for" and "format" share "for", and
  // less the 2 characters typed that leaves "r". With "fo" among them nothing is left, which gives
  // null and not an empty text.
  struct {
    std::vector<const char*> names;
    int prefixlen;
    const char* completion;
  } cases[] = {
      {{"for", "format"}, 2, "r"},
      {{"format"}, 2, "rmat"},
      {{"for", "format", "fo"}, 2, nullptr},
      {{"abc", "abd"}, 1, "b"},
      {{"proc1", "proc2", "other"}, 0, nullptr},
      {{"xyz"}, 3, nullptr},
      {{}, 2, nullptr},
  };
  for (auto& c : cases) {
    t_completion_list l;
    for (const char* n : c.names) l.add(n, "proto");
    const char** names;
    const char** protos;
    char* completion;
    EXPECT_EQ(zlk_completion_result(l, c.prefixlen, &names, &completion, &protos), (int)c.names.size());
    if (c.completion) {
      ASSERT_NE(completion, nullptr);
      EXPECT_STREQ(completion, c.completion);
    } else {
      EXPECT_EQ(completion, nullptr);
    }
    for (size_t i = 0; i < c.names.size(); ++i) {
      // This compares pointers, not texts: the list hands back the very names it was given, in the
      // order they were added.
      EXPECT_EQ(names[i], c.names[i]);
      EXPECT_STREQ(protos[i], "proto");
    }
    free(names);
    free(protos);
    free(completion);
  }
}

}  // namespace

namespace {

// Keywords come from the script language's table; a leading separator is skipped.
TEST(Console, CompletionOfKeywords) {
  struct {
    const char* word;
    std::vector<std::string> names;
    const char* completion;
  } cases[] = {
      {"sau", {"sauve_c", "sauve_fortran", "sauve_ml", "sauve_tex"}, "ve_"},
      {"(wri", {"write", "writebin", "writes"}, "te"},
      {"file_rea", {"file_read", "file_readappend", "file_readmsg"}, "d"},
      {"whil", {"while"}, "e"},
      {"qqqq", {}, nullptr},
  };
  for (auto& c : cases) {
    const char** names;
    const char** protos;
    char* completion;
    // The separator in "(wri" does not count as typed text: the names share "write", and "te" is
    // what follows "wri".
    int n = zlk_completion_fill(nullptr, c.word, (int)strlen(c.word), &names, &completion, &protos);
    ASSERT_EQ(n, (int)c.names.size()) << c.word;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(names[i], c.names[i]);
      EXPECT_STREQ(protos[i], names[i]);
    }
    if (c.completion) { EXPECT_STREQ(completion, c.completion) << c.word; }
    else EXPECT_EQ(completion, nullptr);
    free(names);
    free(protos);
    free(completion);
  }
}

}  // namespace

namespace {

TEST(Console, ClearScreen) {
  struct {
    int kind;
    const char* written;
  } cases[] = {{0, "\33[2J"}, {3, "\33[2J"}, {1, ""}, {2, ""}, {4, ""}};
  for (auto& c : cases) {
    t_cctx ctx;
    t_render r(c.kind);
    ctx.setRender(&r);
    t_cctx::setLocalCctx(&ctx);
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    zlk_pushstdout(f);
    clrscr();
    // The stream is taken off before it is closed, so output never goes to a closed one; the text
    // is read after fclose, which brings the buffer up to date.
    zlk_popstdout();
    fclose(f);
    EXPECT_STREQ(text, c.written) << c.kind;
    free(text);
  }
  t_cctx::setLocalCctx(nullptr);
}

}  // namespace
