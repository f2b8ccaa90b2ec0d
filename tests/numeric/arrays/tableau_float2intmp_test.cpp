// Equations made exact for the system solvers: doubles become their exact
// rationals, and when every element is then rational each one is multiplied
// by the least common multiple of its own denominators; a number without an
// exact form, or of a kind without the conversion, is an error that still
// gives the array. The source array never changes. Runs in a started kernel.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace {

const t_tableau* array_named(t_cctx* ctx, const char* name) {
  return static_cast<const t_tableau*>(recherche_symbole(ctx, name)->getData());
}
bool element_is(const t_tableau* a, int32_t i, const std::string& expr) {
  const t_idcommon* e = a->getid(i);
  return e && child_equals(static_cast<const t_idcoef*>(e)->getcoef(), expr);
}

void check_conversions(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  // each element made in the numeric mode that gives it its kind
  child_run("_modenum = NUMRATMP$ dim T1[1:2], T2[1:1], T3[1:2], T4[1:1], T5[1:2], T6[1:2]$"
            "T1[1] = x/2 + 1/3$ T3[2] = 7$ T4[1] = x/2 + i/3$ T5[1] = x/3$ T6[1] = x/5$"
            "_modenum = NUMDBL$ T1[2] = 0.5*y$ T2[1] = 0.1*x + 1$ T3[1] = 2.5$"
            "T5[2] = (log(0) - log(0))*x$ T6[2] = (1 + 2*i)*x$ _modenum = NUMRATMP$",
            10);
  const struct {
    const char* name;
    int error;  // 0: none
    std::vector<const char*> want;
    const char* source;  // the source's last element afterwards, in NUMDBL
  } cases[] = {
      {"T1", 0, {"3*x + 2", "y"}, "0.5*y"},
      // 0.1 is 3602879701896397/2^55 exactly
      {"T2", 0, {"3602879701896397*x + 36028797018963968"}, "0.1*x + 1"},
      {"T3", 0, {"5", "7"}, "7"},
      // a complex kind has no conversion of its own, exact or not
      {"T4", 516, {"x/2 + i/3"}, nullptr},
      // the error stops the conversion: the first element stays unscaled
      {"T5", 792, {"x/3"}, nullptr},
      {"T6", 516, {"x/5"}, "(1 + 2*i)*x"},
  };
  int code = 20;
  for (const auto& c : cases) {
    const t_tableau* src = array_named(ctx, c.name);
    t_tableau* r = nullptr;
    const bool reported = c.error ? raises(c.error, [&] { r = tableau_float2intmp(ctx, src); })
                                  : quiet([&] { r = tableau_float2intmp(ctx, src); });
    if (!reported) child_fail(code, std::string(c.name) + ": not the expected error state");
    if (!r || r == src || r->getSize() != src->getSize()) child_fail(code + 1, std::string(c.name) + ": no new array");
    for (size_t k = 0; k < c.want.size(); ++k)
      if (!element_is(r, (int32_t)k, c.want[k])) child_fail(code + 2, std::string(c.name) + ": element " + c.want[k]);
    r->Vdelete();
    if (c.source) {
      child_run("_modenum = NUMDBL$", 11);
      if (!element_is(src, src->getSize() - 1, c.source)) child_fail(code + 3, std::string(c.name) + ": source changed");
      child_run("_modenum = NUMRATMP$", 12);
    }
    code += 5;
  }
  exit(0);
}

}  // namespace

TEST(TableauFloat2intmpDeathTest, ExactEquationsWithIntegerCoefficients) { expect_child_passes(check_conversions); }
