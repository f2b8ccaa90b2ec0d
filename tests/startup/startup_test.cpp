#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/objects/objects.h"
#include "language/interp/interp_startup.h"
#include "language/interp/runpile.h"
#include "parallel/velta.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "test_folders.h"

namespace {

std::string tempdir() {
  char name[] = "/tmp/zlkstartXXXXXX";
  return mkdtemp(name);
}

void touch(const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  if (f) fclose(f);
}

// A directory of 515 characters: its "/.zelk" has 521, one more than a path buffer
// holds, and the name cut to the buffer, "/.zel", is a file too.
std::string longhome(const std::string& base) {
  std::string dir = base;
  while (dir.size() < 515) {
    size_t len = std::min<size_t>(200, 515 - dir.size() - 1);
    dir += "/" + std::string(len, 'h');
    mkdir(dir.c_str(), 0700);
  }
  touch(dir + "/.zelk");
  touch(dir + "/.zel");
  return dir;
}

// A directory whose path has exactly length characters, made of nested parts.
std::string deepdir(const std::string& base, size_t length) {
  std::string dir = base;
  mkdir(dir.c_str(), 0700);
  while (dir.size() < length) {
    const size_t len = std::min<size_t>(200, length - dir.size() - 1);
    dir += "/" + std::string(len, 'd');
    mkdir(dir.c_str(), 0700);
  }
  return dir;
}

}  // namespace

// Start-up prints the banner in mode 0 (with the user's name when LOGNAME is set)
// and the help hint with it, nothing in another mode (a server, a program that
// embeds the kernel), replaces OMP_THREAD_LIMIT and creates the history
// file. A front end that exported OMP_THREAD_LIMIT first finds it left as it
// was, not rewritten under the threads that read it. Run in a child: start-up
// is once per process.
TEST(StartupDeathTest, BannerAndHint) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string hint = "Taper 'help;' ou '\\?;' pour obtenir de l'aide\n\n";
  struct Case {
    int mode;
    const char* logname;
    std::string want;
    bool exported = false;  // zelk_export_threadlimit() before zelk_init
  } cases[] = {
      {0, "ana", "^\n              \\*\\*\\*\\* BIENVENUE SUR ZELK v1\\.4\\.62, ana \\*\\*\\*\\*\n\n" + hint + "$"},
      {0, nullptr, "^\n              \\*\\*\\*\\* BIENVENUE SUR ZELK v1\\.4\\.62 \\*\\*\\*\\*\n\n" + hint + "$"},
      {1, "ana", "^$"},
      {1, "ana", "^$", true},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          const std::string home = tempdir();  // start-up opens the history file there
          setenv("HOME", home.c_str(), 1);
          unsetenv("XDG_DATA_HOME");
          if (c.logname)
            setenv("LOGNAME", c.logname, 1);
          else
            unsetenv("LOGNAME");
          setenv("OMP_THREAD_LIMIT", "999", 1);  // replaced by the processors online
          if (c.exported) {
            unsetenv("OMP_THREAD_LIMIT");
            zelk_export_threadlimit();
          }
          char** const list = environ;
          const char* exported = getenv("OMP_THREAD_LIMIT");
          fflush(stdout);
          dup2(fileno(stderr), fileno(stdout));
          t_cctx* global = zelk_init(c.mode, 0);
          // The global context is current on every scheduler worker.
          std::atomic<int> others{0};
          auto check = [&] {
            if (t_cctx::getLocalCctx() != global) ++others;
          };
          VELTA_executeonallnodes(check);
          if (others != 0 || global == nullptr) exit(4);
          // The global context alone starts with an empty display variable list.
          if (!global->getAffVar() || strcmp(global->getAffVar()->name, "_affvar") || global->getAffVar()->head)
            exit(5);
          const bool history = remove((home + "/history.zelk").c_str()) == 0;
          rmdir(home.c_str());
          // OpenMP may use as many threads as an explicit _cpu may ask for, and
          // the default asks for no more
          const int most = VELTA_getmaxavailablecpu();
          const bool cpus = std::to_string(most) == getenv("OMP_THREAD_LIMIT") && zlk_get_gcpu() >= 1 && zlk_get_gcpu() <= most;
          const bool kept = !c.exported || (environ == list && getenv("OMP_THREAD_LIMIT") == exported);
          exit(!history ? 3 : !kept ? 6 : cpus ? 0 : 2);
        },
        testing::ExitedWithCode(0), c.want);
  }
}

// A start-file name that does not fit in a path buffer is skipped, never cut: the
// user's file, the installation's and the current directory's alike.
TEST(StartupDeathTest, StartFileNamesThatDoNotFitAreSkipped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string base = tempdir();
  const std::string home = longhome(base);
  const std::string shorthome = tempdir();
  touch(shorthome + "/.zelk");
  const std::string empty = tempdir();
  // Installations holding etc/zelk.ini: "<dir>/etc/zelk.ini" fits for the short
  // one, not for the long one, whose own name still fits.
  const std::string shortinst = tempdir();
  const std::string longinst = deepdir(base + "/i", 512);
  for (const std::string& inst : {shortinst, longinst}) {
    mkdir((inst + "/etc").c_str(), 0700);
    touch(inst + "/etc/zelk.ini");
  }
  // Current directories holding zelk.ini: "<dir>/zelk.ini" is too long for the
  // long one, which getcwd still returns whole.
  const std::string shortcwd = tempdir();
  const std::string longcwd = deepdir(base + "/c", 512);
  touch(shortcwd + "/zelk.ini");
  touch(longcwd + "/zelk.ini");
  struct Case {
    std::string zelkdir, home, cwd;
    int ran;
  } cases[] = {
      {empty, shorthome, empty, 1}, {empty, home, empty, 0},
      {shortinst, empty, empty, 1}, {longinst, empty, empty, 0},
      {empty, empty, shortcwd, 1},  {empty, empty, longcwd, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (chdir(c.cwd.c_str()) != 0) exit(3);
          setenv("HOME", c.home.c_str(), 1);
          setenv("ZELKDIR", c.zelkdir.c_str(), 1);
          zlk_findzelkdir(nullptr);
          t_cctx ctx;  // the files found run in it
          t_cctx::setLocalCctx(&ctx);
          exit(loadstartfile(&ctx) ? 7 : 0);
        },
        // not 1 for a file that ran: a sanitizer ends a faulty child with 1
        testing::ExitedWithCode(c.ran ? 7 : 0), "")
        << c.zelkdir.size() << " " << c.home.size() << " " << c.cwd.size();
  }
  std::string cmd = "rm -rf '" + base + "' '" + shorthome + "' '" + empty + "' '" + shortinst + "' '" + shortcwd + "'";
  EXPECT_EQ(system(cmd.c_str()), 0);
}

// A reset is refused while a loop or a procedure runs; the error says so.
TEST(Startup, ResetRefusedInsideLoopsAndProcedures) {
  struct Case {
    erunpile kind;
    const char* stackline;
  } cases[] = {{erunpile_macro, "\tdans la procédure p\n"},
               {erunpile_macrostl, "\tdans la procédure p\n"},
               {erunpile_for, "\tdans une boucle for\n"},
               {erunpile_while, "\tdans une boucle while\n"}};
  for (const Case& c : cases) {
    t_cctx ctx;
    t_cctx::setLocalCctx(&ctx);
    elt_runpile* console = tree_run_setpile(&ctx, erunpile_console, nullptr, nullptr, nullptr);
    elt_runpile* inner = tree_run_setpile(&ctx, c.kind, "p", nullptr, nullptr);
    elt_runpile* scope = tree_run_setpile(&ctx, erunpile_eval, nullptr, nullptr, nullptr);
    zlk_seterrorflag(0);
    testing::internal::CaptureStderr();
    zlk_reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("ZELK[ -1 ] : reset est impossible dans une boucle ou une procédure\n") + c.stackline)
        << c.kind;
    EXPECT_EQ(zlk_errorflag(), 1);
    tree_run_removepile(&ctx, scope);
    tree_run_removepile(&ctx, inner);
    tree_run_removepile(&ctx, console);
    t_cctx::setLocalCctx(nullptr);
  }
  zlk_seterrorflag(0);
}

TEST(Startup, OpenReportsTheFileAndTheSystemError) {
  zlk_seterrorflag(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(zlk_open("/nonexistent/dir/f.txt", "r"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ZELK[ 1 ] : impossible d'ouvrir le fichier '/nonexistent/dir/f.txt' : No such file or directory\n");
  zlk_seterrorflag(0);
  FILE* f = zlk_open((test_source_dir() + "/README.md").c_str(), "r");
  EXPECT_NE(f, nullptr);
  zlk_close(f);
}
