// Walks over Fourier blocks against the same walks over the recursive form of
// the same random series: the term export gives the same terms with the same
// exponents, and the per-monomial split gives the same pairs once its blocks
// are expanded. Start-up is once per process, so the check runs in a child
// whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>
#include "blocks/fourier/cfconv.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/foreach.h"
#include "language/interp/arbreid.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/kinds/kinds.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/cf_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
const coef& value_of(const char* name) {
  return static_cast<const t_idcoef*>(recherche_symbole(ctx(), name)->getData())->getcoef();
}

// The exported terms: the exponents of a, z, w, the fraction part and the
// value, sorted.
typedef std::tuple<int, int, int, int, double> t_term;
std::vector<t_term> exported(const coef& c, t_variable* const* vars) {
  std::vector<t_term> out;
  t_output_info info(3, vars);
  export_coef(ctx(), c, &out, &info, [](t_cctx*, void* user, t_output_info* i) {
    for (int k = 3; k < 6; ++k)
      if (i->expo[k] != 0) return 0;  // no angular multiple
    static_cast<std::vector<t_term>*>(user)->push_back(
        {i->expo[0], i->expo[1], i->expo[2], i->fracpart, coef2zdbl(i->coefterm).re});
    return 1;
  }, 0);
  std::sort(out.begin(), out.end());
  return out;
}

// The pairs of the split, every block expanded.
std::vector<t_coefsplit> split(const coef& value, const std::vector<t_variable*>& list, bool& ok) {
  couple* l = nullptr;
  for (auto it = list.rbegin(); it != list.rend(); ++it) l = cree_couple_adr(*it, nullptr, nullptr, nullptr, l);
  coef c = copycoef(value);
  std::vector<t_coefsplit> rows;
  ok = coeffs_tab2_list(ctx(), &c, l, rows) != 0 && !zlk_errorflag();
  annulcoef(&c);
  efface_liste_t_couple(l);
  for (t_coefsplit& r : rows) {
    cf_cf2coef(ctx(), &r.coefficient);
    cf_cf2coef(ctx(), &r.monomial);
  }
  return rows;
}
// Each pair of a found once among b's.
bool same_pairs(const std::vector<t_coefsplit>& a, const std::vector<t_coefsplit>& b) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  for (const t_coefsplit& x : a) {
    size_t j = 0;
    while (j < b.size() && (used[j] || !egal_t_coef(x.monomial, b[j].monomial) ||
                            !egal_t_coef(x.coefficient, b[j].coefficient)))
      ++j;
    if (j == b.size()) return false;
    used[j] = true;
  }
  return true;
}

void walks(const char* home) {
  child_start_kernel(home, true);
  child_run("o_ = a$ initcf((z, -2, 2), (w, 0, 1))$", 10);
  t_variable* vars[] = {adrvar(ctx(), "a", 0), adrvar(ctx(), "z", 0), adrvar(ctx(), "w", 0)};
  t_variable *a = vars[0], *z = vars[1], *w = vars[2];
  const std::vector<std::vector<t_variable*>> lists = {{z, w}, {a}, {a, z, w}, {w, z}, {z, w, a}};
  std::mt19937 g(6301);
  for (int round = 0; round < 12; ++round) {
    const std::string p = cf_test_random_series(g);
    child_run(("b_ = convcf(" + p + ")$ r_ = invcf(b_)$").c_str(), 20);
    const coef &b = value_of("b_"), &r = value_of("r_");
    child_check(exported(b, vars) == exported(r, vars), 21);
    for (const auto& list : lists) {
      bool okb = false, okr = false;
      std::vector<t_coefsplit> x = split(b, list, okb), y = split(r, list, okr);
      child_check(okb && okr, 22);
      if (!same_pairs(x, y)) child_fail(23, p);
      coeffs_tab2_free(x);
      coeffs_tab2_free(y);
    }
  }
  // a block listed in part cannot be split: error 402, no pair
  child_run("b_ = convcf(z*w + 2)$", 30);
  couple* l = cree_couple_adr(z, nullptr, nullptr, nullptr, nullptr);
  coef c = copycoef(value_of("b_"));
  std::vector<t_coefsplit> rows;
  child_check(raises(402, [&] { child_check(coeffs_tab2_list(ctx(), &c, l, rows) == 0, 31); }) && rows.empty(), 32);
  annulcoef(&c);
  efface_liste_t_couple(l);
  exit(0);
}
TEST(CfWalkDeathTest, BlocksWalkAsTheirRecursiveForm) { expect_child_passes(walks); }

}  // namespace
