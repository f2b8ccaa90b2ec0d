// GAP with its SCSCP package as a peer: whether it is installed, a GAP process
// running a script (bounded in time, killed at the end), and the loopback
// helpers its dialogues need.
#pragma once
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "clock_wait.h"

inline bool gap_installed() {
  struct stat s;
  return access("/usr/bin/gap", X_OK) == 0 && stat("/usr/share/gap/pkg/scscp", &s) == 0;
}

#define SKIP_WITHOUT_GAP() \
  if (!gap_installed()) GTEST_SKIP() << "gap or gap-scscp is not installed: the GAP dialogue is not tested"

inline int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// One GAP process running a script, its output in a file; killed when done.
class t_gap {
 public:
  explicit t_gap(const std::string& script) {
    char dir[] = "/tmp/zelk_gapXXXXXX";
    if (!mkdtemp(dir)) return;
    m_dir = dir;
    std::ofstream(m_dir + "/run.g") << script;
    m_pid = fork();
    if (m_pid == 0) {
      setpgid(0, 0);
      alarm(600);  // a bound whatever happens to the test
      if (!freopen((m_dir + "/out.txt").c_str(), "w", stdout) || !freopen("/dev/null", "r", stdin)) _exit(127);
      dup2(1, 2);
      execl("/usr/bin/gap", "gap", "-q", (m_dir + "/run.g").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~t_gap() {
    if (m_pid > 0) {
      kill(-m_pid, SIGKILL);
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (!m_dir.empty()) {
      unlink((m_dir + "/run.g").c_str());
      unlink((m_dir + "/out.txt").c_str());
      rmdir(m_dir.c_str());
    }
  }
  // Waits for the process to end by itself, at most seconds; whether it did.
  bool wait(int seconds) {
    return wait_by_clock(seconds, [&] {
      if (waitpid(m_pid, nullptr, WNOHANG) != m_pid) return false;
      m_pid = -1;
      return true;
    }, std::chrono::milliseconds(100));
  }
  std::string output() const {
    std::ifstream in(m_dir + "/out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  pid_t m_pid = -1;
  std::string m_dir;
};

// A connection to the port on the loopback, tried again until it is taken, at
// most seconds; its descriptor, or -1.
inline int connect_with_bound(int port, int seconds) {
  int fd = -1;
  wait_by_clock(seconds, [&] {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
    close(fd);
    fd = -1;
    return false;
  }, std::chrono::milliseconds(100));
  return fd;
}
