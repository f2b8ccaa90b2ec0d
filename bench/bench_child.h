// Runs one side of a benchmark in a fresh process: this program again, its
// result record read back through a pipe.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

// Runs /proc/self/exe with args, the pipe's write end inserted as argument
// fdat; true when the child wrote a whole record to out and exited with 0.
template <class T>
bool bench_in_child(std::vector<std::string> args, size_t fdat, T& out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  args.insert(args.begin() + (long)fdat, std::to_string(fd[1]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(fd[1]);
  ssize_t n = read(fd[0], &out, sizeof out);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == (ssize_t)sizeof out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
