// Waits of the tests on another process, thread or peer, bounded by the
// clock: a busy machine makes each look slower, never the bound shorter, and
// a count of tries would shrink it where each try takes long.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

// Until done() holds, looking again after each pause, at most seconds of the
// steady clock; whether it held.
template <class F>
bool wait_by_clock(double seconds, F done, std::chrono::milliseconds pause = std::chrono::milliseconds(10)) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(pause);
  }
  return true;
}

// Until the child pid ends, at most seconds: true with its status from
// waitpid, or false once the bound has passed, the child (and its process
// group, where it leads one) killed and reaped.
inline bool wait_child_by_clock(pid_t pid, int* status, double seconds) {
  int st = 0;
  pid_t got = 0;
  const bool ended = wait_by_clock(seconds, [&] {
    got = waitpid(pid, &st, WNOHANG);
    return got == pid || (got < 0 && errno != EINTR);
  });
  if (ended && got == pid) {
    if (status) *status = st;
    return true;
  }
  if (got >= 0) {
    if (getpgid(pid) == pid) kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }
  return false;
}
