// Start-up and helpers of the interpreter's ThreadSanitizer tests: each runs
// in a process of its own, since the kernel starts once per process.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "language/interp/parse_entry.h"
#include "parallel/velta_grain.h"
#include "runtime/capture.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

// The kernel started with a fresh home folder; the caller checks zlk_get_gcpu().
inline void interp_tsan_start() {
  static char home[] = "/tmp/zelk_tsan.XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  setenv("HOME", home, 1);
  zlk_findzelkdir(nullptr);
  zelk_init(1, 0);
  // helpers for every split, however small the work: the races are looked
  // for on the parallel paths
  VELTA_setgrain(0);
}

// What the statements print on standard output.
inline std::string interp_tsan_run(const char* text) {
  return capture_stdout([&] { zelk(text); });
}

// The text without its leading and trailing blanks and newlines.
inline std::string interp_tsan_trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}
