// Complex-double values of a series' variables, after the kernel's own
// start-up: exponentials at real and complex angles, values through
// conjugates and angles, refreshes from an array of doubles, and the refused
// lists. Start-up is once per process, so each check runs in a child whose
// exit code names the first failed step.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/values/serie.h"
#include "series/eval/serie_evaldbl.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"
#include "runtime/standin.h"

namespace {


void start(const char* home) { child_start_kernel(home, true); }
bool near(complexe a, double re, double im) { return std::fabs(a.re - re) < 1e-15 && std::fabs(a.im - im) < 1e-15; }
t_variable* var(const char* n) { return adrvar(t_cctx::getLocalCctx(), n, 0); }
// The values of the list, in order.
std::vector<complexe> values(const list_varval* l) {
  std::vector<complexe> r;
  for (; l; l = l->next) r.push_back({l->value[0], l->kind == 3 ? l->value[1] : 0.0});
  return r;
}

void angles_and_lists(const char* home) {
  start(home);
  // G on an angle of its own: on t it would be a power of E
  child_run("E = expi(t, 1, 0)$ G = expi(tg, 2, 1/2)$ H = expi(t, 0, 3/4)$ Z = expi(t, 2*i, 0)$", 3);
  // exp(i·theta) at a real angle; a zero argument gives exp(i·phase) at any angle
  for (double th : {0.0, 0.5, -2.25}) {
    child_check(near(s_evaldblvarang(var("E"), &th), std::cos(th), std::sin(th)), 10);
    child_check(near(s_evaldblvarang(var("G"), &th), std::cos(2 * th + 0.5), std::sin(2 * th + 0.5)), 11);
  }
  const double inf = INFINITY;
  child_check(near(s_evaldblvarang(var("H"), &inf), std::cos(0.75), std::sin(0.75)), 12);
  // a complex argument: exp(i·2i·theta) = exp(-2 theta); a complex angle
  const double one = 1.0;
  child_check(near(s_evaldblvarang(var("Z"), &one), std::exp(-2.0), 0.0), 13);
  const complexe ci = {0.0, 1.0};
  child_check(near(s_evalcomplexevarang(var("E"), &ci), std::exp(-1.0), 0.0), 14);
  // values through the variable, its conjugate and the angle, with their links
  child_run("u = z + zb$ varconj((z, zb))$ s = z + 2*E*y$", 20);
  t_serie* s = adrser(t_cctx::getLocalCctx(), "s", 0);
  list_varval* pairs = cree_varval(var("zb"), 1.0, 2.0);
  pairs->next = cree_varval(var("t"), 0.5, 0.0);
  list_varval* vals;
  list_var_lien* links;
  child_check(cree_listvarval_serie(s, pairs, &vals, &links) == 1, 21);  // y has no value
  std::vector<complexe> got = values(vals);
  child_check(got.size() == 2, 22);
  // the series' variables in its order: z took the conjugate of 1 + 2i
  int zi = vals->variable == var("z") ? 0 : 1;
  child_check(near(got[zi], 1.0, -2.0) && near(got[1 - zi], std::cos(0.5), std::sin(0.5)), 23);
  // refreshed from an array laid out by the caller
  const double x[] = {3.0, 4.0, 1.5};
  const list_var_lien* zl = zi == 0 ? links : links->next;
  const list_var_lien* el = zi == 0 ? links->next : links;
  child_check(zl->linkkind == 1 && el->linkkind == 2, 24);
  const_cast<list_var_lien*>(zl)->position = 0;
  const_cast<list_var_lien*>(zl)->valuekind = 1;
  const_cast<list_var_lien*>(el)->position = 2;
  update_listvarval(vals, links, x);
  got = values(vals);
  child_check(near(got[zi], 3.0, -4.0) && near(got[1 - zi], std::cos(1.5), std::sin(1.5)), 25);
  delete_listvarval(vals);
  delete_list_var_lien(links);
  // a variable given twice: 184, and the later variables count as missing
  list_varval* twice = cree_varval(var("z"), 1.0, 0.0);
  twice->next = cree_varval(var("zb"), 1.0, 0.0);
  twice->next->next = cree_varval(var("y"), 1.0, 0.0);
  int missing = -1;
  child_check(raises(184, [&] { missing = cree_listvarval_serie(s, twice, &vals, nullptr); }), 30);
  child_check(missing >= 2, 31);
  delete_listvarval(vals);
  delete_listvarval(twice);
  // an exponential whose argument is a series has no double value: 606
  child_run("W = expi(t, y, 0)$ w = 1 + W$", 40);
  child_check(raises(606, [&] { missing = cree_listvarval_serie(adrser(t_cctx::getLocalCctx(), "w", 0), pairs->next, &vals, nullptr); }),
        41);
  child_check(vals == nullptr, 42);
  delete_listvarval(pairs);
  exit(0);
}
TEST(SerieEvaldblDeathTest, AnglesConjugatesAndRefreshes) { expect_child_passes(angles_and_lists); }

}  // namespace
