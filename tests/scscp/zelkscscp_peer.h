// The kernel's own SCSCP server as a peer: the program zelkscscp started on a
// free port in a folder of its own with a start file, bounded in time and
// killed at the end.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clock_wait.h"
#include "test_folders.h"

inline void writefile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

inline std::string readfile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The start file of the peers: integers travel as OMI.
inline const char* const kStartFile = "_modenum = NUMRATMP$\nmacro square[x] { return x*x; };\n";

// zelkscscp running in a folder of its own (its working directory and home),
// its standard output in a file; killed at the end if it is still running.
// With memory_mib it may have at most that much memory, for calls that could
// take the machine's: the address space of a plain build, the allocator of a
// sanitized one (whose shadow memory needs a huge address space).
class t_zelkscscp {
 public:
  // env: variables set for the program alone (name, value).
  explicit t_zelkscscp(std::vector<std::string> args = {}, int memory_mib = 0,
                       const std::vector<std::pair<std::string, std::string>>& env = {}) {
    char dir[] = "/tmp/zelk_srvXXXXXX";
    if (!mkdtemp(dir)) return;
    m_dir = dir;
    writefile(m_dir + "/zelk.ini", kStartFile);
    const std::string prog = std::string(test_build_dir()) + "/zelkscscp";
    m_pid = fork();
    if (m_pid == 0) {
      setpgid(0, 0);
      alarm(600);  // a bound whatever happens to the test
      if (chdir(m_dir.c_str()) != 0) _exit(120);
      setenv("HOME", m_dir.c_str(), 1);
      setenv("TMPDIR", m_dir.c_str(), 1);  // what it writes aside stays in its folder
      setenv("LANG", "en", 1);  // the messages compared are the English ones
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      if (memory_mib > 0) {
#ifdef ZELK_ASAN
        const std::string m = std::to_string(memory_mib);
        const char* was = getenv("ASAN_OPTIONS");
        const std::string asan = std::string(was ? was : "") + (was && *was ? ":" : "") +
                                 "allocator_may_return_null=1:max_allocation_size_mb=" + m +
                                 ":hard_rss_limit_mb=" + std::to_string(2 * memory_mib);
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
#else
        const rlim_t bytes = rlim_t(memory_mib) << 20;
        const rlimit r{bytes, bytes};
        if (setrlimit(RLIMIT_AS, &r) != 0) _exit(123);
#endif
      }
      if (!freopen((m_dir + "/out.txt").c_str(), "w", stdout) || !freopen((m_dir + "/err.txt").c_str(), "w", stderr))
        _exit(121);
      std::vector<char*> argv{const_cast<char*>(prog.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(prog.c_str(), argv.data());
      _exit(122);
    }
    // the port it prints once it listens
    static const std::regex waiting("Wait for connection on port ([0-9]+)\\.\\.\\.");
    wait_by_clock(120, [&] {
      std::smatch m;
      const std::string out = output();
      if (std::regex_search(out, m, waiting)) m_port = std::stoi(m[1]);
      return m_port >= 0 || ended();
    }, std::chrono::milliseconds(100));
  }
  ~t_zelkscscp() {
    if (m_pid > 0) {
      kill(-m_pid, SIGKILL);
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
  }
  int port() const { return m_port; }
  const std::string& folder() const { return m_dir; }
  pid_t pid() const { return m_pid; }
  // The processes it has started and not yet reaped.
  std::vector<pid_t> children() const {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/task", ec)) {
      std::istringstream in(readfile(t.path().string() + "/children"));
      for (pid_t c; in >> c;) out.push_back(c);
    }
    return out;
  }
  // The descriptors it holds open.
  size_t descriptors() const {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", ec);
         it != std::filesystem::directory_iterator(); it.increment(ec))
      ++n;
    return n;
  }
  std::string output() const { return readfile(m_dir + "/out.txt"); }
  std::string errors() const { return readfile(m_dir + "/err.txt"); }
  // Waits at most seconds for the program to end; its exit status, or -1.
  int wait(int seconds) {
    wait_by_clock(seconds, [&] { return ended(); }, std::chrono::milliseconds(100));
    return m_status;
  }

 private:
  bool ended() {
    if (m_pid <= 0) return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_pid = -1;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  pid_t m_pid = -1;
  int m_status = -1;
  int m_port = -1;
  std::string m_dir;
};
