/*
 * Checks the wording and side effects of the runtime's error, warning and fatal messages. The
 * display tests build a t_capture first, which sends both message streams to temporary files and
 * records hook calls in s_calls; they then raise messages and compare what was captured. Call
 * stacks are made by pushing frames on a t_cctx and are removed in reverse order. Messages that
 * end the process run in death tests, judged by exit code and standard error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "language/interp/runpile.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/objects/cctx.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_state.h"
#include "runtime/system/zlk_thread.h"

namespace {

// Returns everything written to f and closes it. The write position serves as the length, so f
// must still stand at its end; an empty file gives an empty string.
std::string readall(FILE* f) {
  fflush(f);
  long n = ftell(f);
  rewind(f);
  std::string s(n, '\0');
  s.resize(fread(s.data(), 1, n, f));
  fclose(f);
  return s;
}

struct t_hookcall {
  bool filenull;
  int loc[5];
  std::string text;
  bool textnull;
};
std::vector<t_hookcall> s_calls;

void msghook(const char* file, int a, int b, int c, int d, int e, const char* text) {
  s_calls.push_back({file == nullptr, {a, b, c, d, e}, text ? text : "", text == nullptr});
}

// Errors and warnings go to temporary files while it lives; the message-error hook
// records its calls.
struct t_capture {
  FILE* err = tmpfile();
  FILE* warn = tmpfile();
  // Members are initialised in order before the constructor body, so these two hold the streams in
  // use before the redirection and the destructor can put them back.
  FILE* olderr = zlk_getstderr();
  FILE* oldwarn = zlk_getstdwarn();
  t_capture() {
    zlk_seterrorflag(0);
    s_calls.clear();
    zlk_setstderr(err);
    zlk_setstdwarn(warn);
    zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, msghook);
  }
  ~t_capture() {
    zlk_setstderr(olderr);
    zlk_setstdwarn(oldwarn);
    zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, nullptr);
    // Tests set the local context to a t_cctx on their own stack, declared after the capture and
    // so already destroyed here; the pointer must not stay for the next test.
    t_cctx::setLocalCctx(nullptr);
    zlk_seterrorflag(0);
    if (err) fclose(err);
    if (warn) fclose(warn);
  }
  // Call it once, after the last error: the stream is closed here, and the null keeps the
  // destructor from closing it again. warnings() works the same way.
  std::string errors() {
    std::string s = readall(err);
    err = nullptr;
    return s;
  }
  std::string warnings() {
    std::string s = readall(warn);
    warn = nullptr;
    return s;
  }
};

// Offsets count from the start of the source: start is where the line begins, from and to are the
// first and last marked characters, both included.
t_tree_loc loc(int first, int start, int from, int line, int to) { return t_tree_loc{first, start, from, line, to}; }

}  // namespace

TEST(ErrorDisplay, OnlyFirstErrorShownButEveryOneReachesTheHook) {
  t_capture cap;
  zlk_runerror("boom");
  zlk_runerror("second");
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_EQ(cap.errors(), "ZELK[ 1 ] : boom\n");
  ASSERT_EQ(s_calls.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_TRUE(s_calls[k].filenull);
    for (int v : s_calls[k].loc) EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(s_calls[0].text, "boom");
  EXPECT_EQ(s_calls[1].text, "second");
}

TEST(ErrorDisplay, NumberedErrorsUseTheCatalogue) {
  t_capture cap;
  zlk_runerror(254, "/x/y", "No such file or directory");
  EXPECT_EQ(cap.errors(), "ZELK[ 1 ] : impossible d'ouvrir le fichier '/x/y' : No such file or directory\n");
}

TEST(ErrorDisplay, WrongGuardKeepsTheHook) {
  t_capture cap;
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD + 1, nullptr);
  zlk_runerror("kept");
  EXPECT_EQ(s_calls.size(), 1u);
}

// Excerpt under the located part and the call stack, from the innermost frame out.
TEST(ErrorDisplay, ExcerptAndCallStack) {
  char src[] = "a = 1;\nb = x/0;\nc = 2;\n";
  treesharedcode code{nullptr, src, 1, static_cast<int32_t>(strlen(src)), 0};
  const std::string lead = "ZELK[ 2 ] : boom\n\tdans 'b = x/0;'\n\t" + std::string(10, ' ');
  // The mark includes both ends: 11 to 13 gives three carets. With an end at 20 the line stops at
  // the semicolon, offset 14, so four carets and dots are expected. Without a location there is no
  // excerpt and only the file is named.
  struct Case {
    const char* what;
    t_tree_loc where;
    std::vector<erunpile> outer;  // frames around the file frame, innermost first
    std::string want;
  } cases[] = {
      {"marked range", loc(1, 7, 11, 2, 13), {}, lead + "^^^\n\tligne 2 du fichier f.t\n"},
      {"range past the line", loc(1, 7, 11, 2, 20), {}, lead + "^^^^...\n\tligne 2 du fichier f.t\n"},
      {"no location", loc(-1, -1, -1, -1, -1), {}, "ZELK[ -1 ] : boom\n\tdans le fichier f.t\n"},
      {"loops and procedures",
       loc(1, 7, 11, 2, 11),
       {erunpile_for, erunpile_while, erunpile_macro, erunpile_console},
       lead + "^\n\tligne 2 du fichier f.t\n"},
  };
  for (const Case& c : cases) {
    t_capture cap;
    t_cctx ctx;
    t_cctx::setLocalCctx(&ctx);
    elt_runpile* file = tree_run_setpile(&ctx, erunpile_file, "f.t", &code, nullptr);
    file->loc = c.where;
    std::vector<elt_runpile*> piles;
    std::string stack;
    for (auto it = c.outer.rbegin(); it != c.outer.rend(); ++it) {
      elt_runpile* p = tree_run_setpile(&ctx, *it, "p", &code, nullptr);
      p->loc = c.where;
      piles.push_back(p);
    }
    // The frame lines of the outer frames come first: they are the innermost.
    for (erunpile k : c.outer) {
      if (k == erunpile_for) stack += "\tdans une boucle for\n";
      if (k == erunpile_while) stack += "\tdans une boucle while\n";
      if (k == erunpile_macro) stack += "\tdans la procédure p\n";
    }
    zlk_runerror(&ctx, "boom");
    std::string want = c.want;
    // The frame lines go in just before the file line. The case without a location has no "ligne"
    // text, so find would return npos and insert would throw; it has no outer frames and skips
    // this.
    if (!stack.empty()) {
      size_t at = want.find("\tligne");
      want.insert(at, stack);
    }
    EXPECT_EQ(cap.errors(), want) << c.what;
    for (auto it = piles.rbegin(); it != piles.rend(); ++it) tree_run_removepile(&ctx, *it);
    tree_run_removepile(&ctx, file);
  }
}

TEST(ErrorDisplay, StackStopsAfterTwentyFrames) {
  t_capture cap;
  t_cctx ctx;
  std::vector<elt_runpile*> piles;
  // Twenty of the 25 frames are listed and one line of dots stands for the other five. The frames
  // have no source, so no excerpt or file line is expected.
  for (int k = 0; k < 25; ++k) piles.push_back(tree_run_setpile(&ctx, erunpile_macro, "p", nullptr, nullptr));
  zlk_runerror(&ctx, "deep");
  std::string want = "ZELK[ -1 ] : deep\n";
  for (int k = 0; k < 20; ++k) want += "\tdans la procédure p\n";
  want += "\t...\n";
  EXPECT_EQ(cap.errors(), want);
  for (auto it = piles.rbegin(); it != piles.rend(); ++it) tree_run_removepile(&ctx, *it);
}

TEST(ErrorDisplay, TryStatementHidesErrorsWhileInfoIsOff) {
  for (bool info : {false, true}) {
    t_capture cap;
    t_cctx ctx;
    ctx.setInfoDisplay(info);
    elt_runpile* outer = tree_run_setpile(&ctx, erunpile_console, nullptr, nullptr, nullptr);
    // The try mark is on the outer frame while the error is raised in the inner one, so a mark
    // below the top frame must count too.
    tree_run_setpile_entertry(outer);
    elt_runpile* inner = tree_run_setpile(&ctx, erunpile_eval, nullptr, nullptr, nullptr);
    zlk_runerror(&ctx, "caught");
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_EQ(cap.errors(), info ? "ZELK[ -1 ] : caught\n" : "") << info;
    EXPECT_EQ(s_calls.size(), info ? 1u : 0u);
    tree_run_removepile(&ctx, inner);
    tree_run_removepile(&ctx, outer);
  }
}

TEST(ErrorDisplay, ParserTextBecomesError291) {
  t_capture cap;
  char src[] = "x = ;\n";
  treesharedcode code{nullptr, src, 1, 6, 0};
  // Offset 4 is the semicolon: the six characters of "dans '" plus 4 make the ten spaces, and
  // equal ends give one caret.
  t_tree_loc where = loc(0, 0, 4, 1, 4);
  zlk_parserror(nullptr, &code, &where, "syntax error");
  EXPECT_EQ(cap.errors(), "ZELK[ 1 ] : erreur de syntaxe\n\tdans 'x = ;'\n\t" + std::string(10, ' ') + "^\n");
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_TRUE(s_calls[0].textnull);
}

TEST(ErrorDisplay, WarningsFollowTheInfoSetting) {
  t_capture cap;
  t_cctx ctx;
  t_cctx::setLocalCctx(&ctx);
  ctx.setInfoDisplay(false);
  // This call names no context, so the info setting comes from the local one set above. The
  // setting is off, so the warning is dropped and not kept for later: three calls give two lines.
  zlk_runwarning(38, "a", "T");
  EXPECT_EQ(zlk_errorflag(), 0);
  ctx.setInfoDisplay(true);
  zlk_runwarning(38, "a", "T");
  zlk_runwarning(&ctx, 5);
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(cap.warnings(),
            " Information : l'identificateur a de type T est supprimé\n"
            " Information : le fichier d'historique ne peut pas être ouvert\n");
  EXPECT_EQ(cap.errors(), "");
}

// Messages raised by several threads at once reach the stream one whole line each.
TEST(ErrorDisplay, MessagesOfConcurrentThreadsStayWhole) {
  t_capture cap;
  const int kThreads = 8, kEach = 300;
  std::vector<std::string> names;
  // The number and the run of one letter differ per thread, so pieces of two messages on one line
  // give a key that want does not have.
  for (int t = 0; t < kThreads; ++t) names.push_back("name" + std::to_string(t) + std::string(40, char('a' + t)));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&names, t] {
      for (int k = 0; k < kEach; ++k) zlk_runwarning(38, names[t].c_str(), "T");
    });
  for (std::thread& th : threads) th.join();
  std::map<std::string, int> seen;
  const std::string all = cap.warnings();
  size_t from = 0;
  for (size_t end = all.find('\n'); end != std::string::npos; from = end + 1, end = all.find('\n', from))
    ++seen[all.substr(from, end - from)];
  EXPECT_EQ(from, all.size()) << "a message without its line end";
  std::map<std::string, int> want;
  for (const std::string& n : names) want[" Information : l'identificateur " + n + " de type T est supprimé"] = kEach;
  EXPECT_EQ(seen, want);
}

TEST(ErrorTexts, MissingTextsAndLanguages) {
  EXPECT_STREQ(zlk_getmsgerror(9999), "message inconnu");
  EXPECT_STREQ(zlk_getmsginfoid(0, 9999), "message inconnu");
  EXPECT_STREQ(zlk_getmsginfoid(42, 34), "message inconnu");  // catalogue never registered
  EXPECT_STREQ(zlk_getmsgerror(302), "division par zéro");
  ASSERT_EQ(set_language("en", 0), 1);
  EXPECT_STREQ(zlk_getmsgerror(302), "division by zero");
  // The language outlasts this test, and other tests here expect French texts.
  ASSERT_EQ(set_language("fr", 0), 1);
}

TEST(ErrorDeathTest, InternalAndFatalErrorsEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(zlk_iceerror(1001, "f"), testing::ExitedWithCode(1),
              "ZELK\\[ 1 \\] : Desole, vous venez de trouver un bug interne.\nContactez les auteurs de "
              "zelk.\ndans la fonction f\nInformations systeme : message inconnu.\n");
  EXPECT_EXIT(zlk_iceerror(1056, "zlk_sigill", 4), testing::ExitedWithCode(1), "Instruction illegale \\(4\\)");
  EXPECT_EXIT(zlk_fatalerror(436, size_t(64), "SYSCHECKMALLOC"), testing::ExitedWithCode(1),
              "Arret immediat de ZELK.\nInformations systeme : mémoire insuffisante pour allouer 64 octets "
              "\\(SYSCHECKMALLOC\\).");
  // On the master thread the farewell line follows, and the process ends through
  // exit, so the exit handlers run (abort would not reach the stop-signal thread).
  EXPECT_EXIT(
      {
        zlk_threadinit();
        atexit([] { fputs("exit handler ran\n", stderr); });
        fflush(stdout);
        dup2(fileno(stderr), fileno(stdout));
        zlk_fatalerror(375, -1LL);
      },
      testing::ExitedWithCode(1),
      "Informations systeme : taille trop grande \\(-1\\)[^\n]*\\.\n.*\n\tSi vous avez apprecie, vous y reviendrez\\.\\.\\.\n\n"
      "exit handler ran\n$");
  // 10042 writes both languages on standard output, without the catalogues.
  EXPECT_EXIT(
      {
        dup2(fileno(stderr), fileno(stdout));
        zlk_fatalerror(10042, "/i/x.cat");
      },
      testing::ExitedWithCode(1),
      "Impossible d'ouvrir le fichier '/i/x.cat'.\nArret de ZELK.\nVerifiez votre installation!\n\n"
      "Can't find '/i/x.cat'.\nZELK exits.\nCheck your installation !\n");
  // The message goes to standard output, which a death test does not look at, so dup2 points it at
  // standard error. The pattern is searched for, not matched against the whole output, so one
  // English line is enough.
  EXPECT_EXIT(
      {
        dup2(fileno(stderr), fileno(stdout));
        zlk_fatalerror(10043, "lib.so");
      },
      testing::ExitedWithCode(1), "Can't load the file 'lib.so'.");
}
