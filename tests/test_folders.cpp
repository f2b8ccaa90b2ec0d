/*
 * Takes the build folder from the running program's own path, then the source folder from the
 * CMake cache lying there. Each is worked out on the first call and kept; a failure aborts the
 * program.
 */
#include "test_folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

[[noreturn]] void lost(const char* what) {
  std::fprintf(stderr, "test_folders: %s\n", what);
  std::abort();
}

}  // namespace

const std::string& test_build_dir() {
  static const std::string dir = [] {
    char buf[4096];
    // readlink writes no terminating null, so the string below is built from n.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) lost("cannot read /proc/self/exe");
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // /build/t gives /build; /t is refused, since cutting at 0 would leave an empty name.
    if (slash == std::string::npos || slash == 0) lost("the program lies in no folder");
    return exe.substr(0, slash);
  }();
  return dir;
}

const std::string& test_source_dir() {
  static const std::string dir = [] {
    // the build tree's cache names the sources it was configured from
    std::ifstream cache(test_build_dir() + "/CMakeCache.txt");
    if (!cache) lost("no CMakeCache.txt beside the test program");
    // The text after this prefix is the folder; an entry with nothing after it is passed over.
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
      if (line.compare(0, key.size(), key) == 0 && line.size() > key.size()) return line.substr(key.size());
    lost("CMakeCache.txt names no source folder");
  }();
  return dir;
}
