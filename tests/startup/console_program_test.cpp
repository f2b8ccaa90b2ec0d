#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clock_wait.h"
#include "test_folders.h"

namespace {

void writefile(const std::string& path, const char* text) {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(text, f);
  fclose(f);
}

// Runs the console on a script from the working directory dir, with env
// ("NAME=value") added to its environment when given; its exit status, or -1
// when it did not exit.
int runconsole(const std::string& dir, const char* script, const char* env = nullptr) {
  const std::string prog = std::string(test_build_dir()) + "/zelk";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    if (env && putenv(const_cast<char*>(env)) != 0) _exit(122);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(prog.c_str(), prog.c_str(), script, (char*)nullptr);
    _exit(121);
  }
  int status = 0;
  if (pid < 0 || !wait_child_by_clock(pid, &status, 300) || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The program finds the kernel in lib/ beside it and the other libraries where
// the system keeps them, never in the working directory: files there named like
// its libraries (here unloadable ones) are not loaded.
TEST(ConsoleProgram, LibrariesNeverComeFromTheWorkingDirectory) {
  char name[] = "/tmp/zlkcwdXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  writefile(dir + "/empty.t", "quit;\n");
  EXPECT_EQ(runconsole(dir, "empty.t"), 0);
  const char* libs[] = {"libzelkcore.so", "libgmp.so.10", "libstdc++.so.6", "libc.so.6"};
  for (const char* lib : libs) writefile(dir + "/" + lib, "not a library\n");
  EXPECT_EQ(runconsole(dir, "empty.t"), 0);
  for (const char* lib : libs) unlink((dir + "/" + lib).c_str());
  unlink((dir + "/empty.t").c_str());
  rmdir(dir.c_str());
}

// The console holds the kernel and exports only the names that extension
// libraries call. With every name bound as its library is loaded, rather than
// on its first call, the extension the start loads finds each one: a name left
// out of the console's list fails the start.
TEST(ConsoleProgram, ExtensionFindsEveryKernelNameItCalls) {
  char name[] = "/tmp/zlkbindXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  writefile(dir + "/empty.t", "quit;\n");
  EXPECT_EQ(runconsole(dir, "empty.t", "LD_BIND_NOW=1"), 0);
  unlink((dir + "/empty.t").c_str());
  rmdir(dir.c_str());
}

// A script that reads and writes no XML, factors nothing, transforms nothing,
// takes no function of a long vector and multiplies no double matrix loads none of the libraries the kernel takes
// on first use, nor what they bring in, nor the line editor (no terminal); the
// loader's own trace of the libraries it opens shows it.
TEST(ConsoleProgram, StartLoadsNoLibraryOfFirstUse) {
  char name[] = "/tmp/zlkxmlXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  writefile(dir + "/empty.t", "quit;\n");
  const std::string cmd = "cd " + dir + " && LD_DEBUG=libs " + test_build_dir() + "/zelk empty.t 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string trace;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) trace.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_NE(trace.find("libgmp.so"), std::string::npos) << "no trace of the libraries loaded";
  for (const char* lib : {"libxml2", "libicu", "libflint", "libntl", "libgf2x", "libfftw3", "libopenblas", "libedit",
                          "libtinfo", "libmvec"})
    EXPECT_EQ(trace.find(lib), std::string::npos) << lib;
  unlink((dir + "/empty.t").c_str());
  rmdir(dir.c_str());
}

}  // namespace
