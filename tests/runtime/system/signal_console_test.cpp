#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "clock_wait.h"
#include "test_folders.h"

extern char** environ;

namespace {

const std::string kFarewell = "\n\tSi vous avez apprecie, vous y reviendrez...\n\n";
const std::string kHint = "Taper 'help;' ou '?;' pour obtenir de l'aide\n\n";
const std::string kPrompt = "> ";

// Reads from fd until the text ends with `until` (or end of input).
std::string readuntil(int fd, const std::string& until, std::string text = "") {
  char buf[256];
  while (until.empty() || text.size() < until.size() ||
         text.compare(text.size() - until.size(), until.size(), until) != 0) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// The console program waits for input on a pipe; signals are sent once its
// start-up is done (the banner is out).
TEST(SignalConsole, StopRequestsAndInterrupt) {
  struct Case { std::vector<int> signals; int status; size_t farewells; };
  const Case cases[] = {
      {{SIGTERM}, 1, 1},
      {{SIGTERM, SIGTERM, SIGTERM}, 1, 1},
      {{SIGABRT}, 1, 1},
      {{SIGINT}, 0, 0},  // ignored: the program ends normally at end of input
  };
  for (const Case& c : cases) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string path = test_build_dir() + "/zelk";
    const char* prog = path.c_str();
    char* argv[] = {const_cast<char*>(prog), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, prog, &fa, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);

    // Signals go once the program waits for input: the hint and the first
    // prompt are out.
    std::string text = readuntil(out[0], kHint + kPrompt);
    ASSERT_NE(text.find(kHint + kPrompt), std::string::npos) << text;
    for (int sig : c.signals) kill(pid, sig);
    if (c.status == 0) {
      usleep(100000);  // let the interrupt arrive before end of input
      close(in[1]);
      text = readuntil(out[0], "", text);
    } else {
      // Input stays open: only the stop request can end the program.
      text = readuntil(out[0], "", text);
      close(in[1]);
    }
    close(out[0]);
    int status = 0;
    ASSERT_TRUE(wait_child_by_clock(pid, &status, 300)) << "the console had not ended after 300 s";
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.signals[0];
    EXPECT_EQ(count(text, kFarewell), c.farewells) << text;
    if (c.farewells) {
      EXPECT_EQ(text.substr(text.size() - kFarewell.size()), kFarewell);
    }
  }
}
