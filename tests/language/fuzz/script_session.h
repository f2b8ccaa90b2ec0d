// What the script fuzzers share: the kernel started once, and one input run as a
// whole session under a budget of evaluated nodes and of time, then the session
// put back into its freshly started state, so that one input cannot hide
// another's fault.
//
// Once the budget is used up, every further node fails with the numbered error of
// a spent computing time (432, whose text both catalogues have), which ends every
// loop and procedure up to the top, catch blocks included.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include "kernel_harness.h"
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace zelk_fuzz {

constexpr long kNodeBudget = 200000;
constexpr double kSecondBudget = 2.0;

struct script_budget {
  long nodes = 0;
  std::chrono::steady_clock::time_point start;
  bool spent = false;
};
inline script_budget s_budget;

inline void budget(t_cctx* cctx, t_tree_loc, treeabs*, void*) {
  script_budget& b = s_budget;
  if (!b.spent && (++b.nodes > kNodeBudget ||
                   ((b.nodes & 1023) == 0 &&
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - b.start).count() >
                        kSecondBudget)))
    b.spent = true;
  if (b.spent) zlk_runerror(cctx, 432);
}

// The working folder stays libFuzzer's, whose corpus paths are relative to it.
inline void start_session(const char* tool) {
  start_kernel(tool);
  zlk_set_funchooknodeint(budget, nullptr);
}

inline void run_script(const std::string& text) {
  s_budget = script_budget{0, std::chrono::steady_clock::now(), false};
  zelk(text.c_str());
  // what the console loop does after each statement, then a fresh session
  zlk_seterrorflag(0);
  t_cctx::getLocalCctx()->setStopLoop(false);
  s_budget.spent = false;
  zlk_reset();
  zlk_seterrorflag(0);
}

// One fuzzing input: refused (-1) when longer than maxinput or when it reaches
// outside the process, else run as a script up to its first zero byte.
inline int run_input(const uint8_t* data, size_t size, size_t maxinput, bool (*outside)(const std::string&)) {
  if (size > maxinput) return -1;
  std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  if (outside(text)) return -1;
  run_script(text);
  return 0;
}

}  // namespace zelk_fuzz
