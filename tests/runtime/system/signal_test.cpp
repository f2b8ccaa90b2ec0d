#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_signal.h"

// Each statement runs in a child process: the signal set-up is process-wide
// and must not reach the test program itself.

namespace {

void atexithandler() { fputs("exit handler ran\n", stderr); }

[[noreturn]] void waitforever() {
  for (;;) pause();
}

[[noreturn]] void stoprequest(int sig) {
  freopen("/dev/null", "w", stdout);  // the farewell line; the console test checks it
  atexit(atexithandler);
  zlk_signalinit();
  kill(getpid(), sig);
  waitforever();
}

volatile int s_depth_sink;
int overflow(int n) {
  if (n == -1) return 0;
  volatile char pad[512];
  pad[0] = static_cast<char>(n);
  s_depth_sink = pad[0];
  return overflow(n + 1) + pad[0];
}

[[noreturn]] void crash(int what) {
  zlk_signalinit();
  switch (what) {
    case 0: raise(SIGSEGV); break;
    case 1: {
      void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile int*>(page) = 1;
      break;
    }
    case 2: overflow(0); break;
    case 3: raise(SIGILL); break;
    case 4: raise(SIGFPE); break;
    case 5: raise(SIGBUS); break;
  }
  _exit(99);
}

}  // namespace

// A stop request ends the process through exit (status 1), so exit handlers
// run; the soft limit of processor time is one.
TEST(SignalDeathTest, StopRequestsEndThroughExit) {
  for (int sig : {SIGTERM, SIGABRT, SIGXCPU})
    EXPECT_EXIT(stoprequest(sig), testing::ExitedWithCode(1), "exit handler ran") << sig;
}

// A thread that started before the set-up and never blocked the stop signals
// still hands a request on to the waiting thread.
TEST(SignalDeathTest, RequestToAnUnpreparedThread) {
  EXPECT_EXIT(
      {
        atexit(atexithandler);
        freopen("/dev/null", "w", stdout);
        pthread_t t;
        pthread_create(&t, nullptr, [](void*) -> void* { waitforever(); }, nullptr);
        zlk_signalinit();
        pthread_kill(t, SIGTERM);
        waitforever();
      },
      testing::ExitedWithCode(1), "exit handler ran");
}

TEST(SignalDeathTest, InterruptIgnored) {
  EXPECT_EXIT(
      {
        zlk_signalinit();
        raise(SIGINT);
        kill(getpid(), SIGINT);
        usleep(10000);
        _exit(7);
      },
      testing::ExitedWithCode(7), "");
}

// An abort raised inside the process is a crash, not a stop request.
TEST(SignalDeathTest, InProcessAbortStillAborts) {
  EXPECT_EXIT(
      {
        zlk_signalinit();
        abort();
      },
      testing::KilledBySignal(SIGABRT), "");
}

TEST(SignalDeathTest, CrashesWritePreparedText) {
  struct Case { int what; const char* text; };
  const Case cases[] = {
      {0, "ZELK\\[ 1 \\] : Arret immediat de ZELK\\.\nInformations systeme : "},
      {1, "Arret immediat de ZELK"},
      {2, "Arret immediat de ZELK"},  // stack overflow: only an alternate stack can report it
      {3, "dans la fonction zlk_sigill\nInformations systeme : Instruction illegale \\(4\\)\\."},
      {4, "zlk_sigfpe"},
      {5, "zlk_sigbus"},
  };
  for (const Case& c : cases) EXPECT_EXIT(crash(c.what), testing::ExitedWithCode(1), c.text) << c.what;
}

// Output the process had written but not yet flushed reaches a file or a pipe
// however the process ends: a crash in a worker thread, an abort, a fatal error.
TEST(SignalDeathTest, PendingOutputSurvivesTheEnd) {
  const struct {
    const char* name;
    void (*end)();
    bool signalled;
  } cases[] = {
      {"crash in a worker",
       [] {
         pthread_t t;
         pthread_create(&t, nullptr, [](void*) -> void* { raise(SIGSEGV); return nullptr; }, nullptr);
         pthread_join(t, nullptr);
       },
       false},
      {"stack overflow", [] { overflow(0); }, false},
      {"abort", [] { abort(); }, true},
      {"fatal error", [] { zlk_fatalerror(436, (size_t)64, "SYSCHECKMALLOC"); }, false},
  };
  for (const auto& c : cases) {
    char path[] = "/tmp/zelk_pendingXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    auto child = [&] {
      if (!freopen(path, "w", stdout)) _exit(98);
      zlk_signalinit();
      fputs("written before the end\n", stdout);
      c.end();
      _exit(99);
    };
    if (c.signalled)
      EXPECT_EXIT(child(), testing::KilledBySignal(SIGABRT), "") << c.name;
    else
      EXPECT_EXIT(child(), testing::ExitedWithCode(1), "") << c.name;
    FILE* f = fopen(path, "r");
    ASSERT_NE(f, nullptr);
    char line[64] = "";
    const bool read = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    unlink(path);
    EXPECT_TRUE(read) << c.name;
    EXPECT_STREQ(line, "written before the end\n") << c.name;
  }
}
