// The ring modulo a prime of an array of equations, which sends a system to the
// modular solver: every element a polynomial modulo the first element's prime,
// in its residue width. Run in a child of a started kernel, whose algebra
// gives the arrays the test of two moduli.
#include <gtest/gtest.h>
#include <string>
#include "language/interp/arbreid.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

void check_ring(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  child_run("_modenum = NUMRATMP$", 10);
  const struct {
    const char* what;
    const char* make;  // fills the array A
    bool zp;
  } cases[] = {
      {"one prime", "dim A[1:3]$ A[1] = Mod(x+y, 7)$ A[2] = Mod(x-y, 7)$ A[3] = Mod(3, 7)$", true},
      {"two primes", "dim A[1:2]$ A[1] = Mod(x+y, 7)$ A[2] = Mod(x-y, 11)$", false},
      {"primes of two residue widths", "dim A[1:2]$ A[1] = Mod(x, 65537)$ A[2] = Mod(x, 7)$", false},
      {"a modular and a plain equation", "dim A[1:2]$ A[1] = Mod(x+y, 7)$ A[2] = x-y$", false},
      {"a plain equation first", "dim A[1:2]$ A[1] = x+y$ A[2] = Mod(x-y, 7)$", false},
      {"an empty element", "dim A[1:2]$ A[1] = Mod(x+y, 7)$", false},
      {"plain equations only", "dim A[1:2]$ A[1] = x+y$ A[2] = x-y$", false},
      {"two dimensions", "dim A[1:2, 1:2]$ A[1, 1] = Mod(x, 13)$ A[1, 2] = Mod(y, 13)$ A[2, 1] = Mod(1, 13)$ "
                         "A[2, 2] = Mod(x*y, 13)$",
       true},
  };
  int code = 20;
  for (const auto& c : cases) {
    child_run(c.make, code);
    const t_tableau* a = static_cast<const t_tableau*>(recherche_symbole(ctx, "A")->getData());
    if (a->isringZp() != c.zp) child_fail(code + 1, c.what);
    child_run("delete(A)$", code + 2);
    code += 3;
  }
  exit(0);
}

}  // namespace

TEST(SyspolyRingDeathTest, ElementsModuloTheFirstOnesPrime) { expect_child_passes(check_ring); }
