// A product assigned to a name that holds a series frees the old value before
// it builds the new one, where the statement cannot fail any more and no
// operand reads that value; otherwise the old value stays until the
// assignment, and a failing statement keeps it. After the kernel's own
// start-up, in a child whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <string>
#include "series/arith/arith.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// stmt with each @ replaced by name
std::string named(const char* stmt, const std::string& name) {
  std::string s;
  for (const char* c = stmt; *c; ++c) s += *c == '@' ? name : std::string(1, *c);
  return s;
}

void release_cases(const char* home) {
  child_start_kernel(home, false);
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"}) {
    const std::string setup = std::string("_modenum=") + mode +
                              "$ f=(1+x+y+z)^6$ g=(1+x-y+2*z)^6$ p=f*g$ q=p*f$ dim T[1:2]$ T[1]=g$ T[2]=\"s\"$";
    child_run(setup.c_str(), 3);
    struct {
      const char* stmt;  // @: the target's name
      bool fails;
      long freed;        // products that freed the target first
      const char* want;  // the target afterwards
    } const rows[] = {
        {"@=f*g$", false, 0, "p"},  // a new name: nothing to free
        {"@=g*f$", false, 1, "p"},
        {"@=@*f$", false, 0, "q"},  // the product reads the target
        {"@=f*g$", false, 1, "p"},
        {"@=f*\"s\"$", true, 0, "p"},  // the product fails: the target is kept
        {"@=f*T$", true, 0, "p"},      // one product of many fails
        {"@=f*g+1$", false, 0, "p+1"},                      // the sum after the product could fail
        {"@=(f+0)*g$", false, 1, "p"},                      // an operand the statement made
        {"k=@$ @=f*k$", false, 1, "q"},
    };
    const std::string name = std::string("h") + mode;
    for (const auto& r : rows) {
      const long flat = g_zlk_polymul_paths.flat.load(), before = g_zlk_polymul_paths.spared.load();
      zlk_seterrorflag(0);
      zelk(named(r.stmt, name).c_str());
      child_check((zlk_errorflag() != 0) == r.fails, ++code);
      zlk_seterrorflag(0);
      child_check(g_zlk_polymul_paths.spared.load() - before == r.freed, ++code);
      // the cases need the flattened kernels, which free the target
      child_check(r.fails || g_zlk_polymul_paths.flat.load() > flat, ++code);
      child_check(child_printed(name + " - (" + r.want + ");") == "0", ++code);
    }
  }
  exit(0);
}

TEST(AssignReleaseDeathTest, OldValueGoesFirstOnlyWhereNothingReadsItOrCanFail) { expect_child_passes(release_cases); }

}  // namespace
