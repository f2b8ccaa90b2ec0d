// The n-variate resultant solver's box decisions on root intervals the tests
// isolate or choose: the permutations of the sign test and their refusal when
// they cannot be held; proved boxes in increasing box number, each reported
// from the last variable to the first with the tables' own bounds; constant,
// failed and rootless eliminants; a box whose Jacobian stays singular after
// the shift, left undecided (648) without a word on the output; box counts
// past 32 bits refused. Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "algebra/syspoly/syspoly_boxes.h"
#include "algebra/syspoly/syspoly_resultantN.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "syspoly_testing.h"

namespace {

TEST(SyspolyResultantNTest, PermutationsInSwapOrder) {
  struct {
    int32_t n;
    std::vector<int32_t> perms;
  } cases[] = {
      {1, {0}},
      {2, {0, 1, 1, 0}},
      {3, {0, 1, 2, 0, 2, 1, 1, 0, 2, 1, 2, 0, 2, 1, 0, 2, 0, 1}},
  };
  for (const auto& k : cases) {
    std::vector<int32_t> out;
    ASSERT_TRUE(generate_permute(k.n, out));
    EXPECT_EQ(out, k.perms) << "n = " << k.n;
  }
  // n = 5: 120 distinct permutations, the identity first
  std::vector<int32_t> out;
  ASSERT_TRUE(generate_permute(5, out));
  ASSERT_EQ(out.size(), 600u);
  std::set<std::vector<int32_t>> seen;
  for (size_t p = 0; p < out.size(); p += 5) {
    std::vector<int32_t> v(out.begin() + (long)p, out.begin() + (long)p + 5);
    EXPECT_EQ(std::set<int32_t>(v.begin(), v.end()).size(), 5u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 120u);
  EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + 5), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// 13!·13 integers take 324 GB, and 25! leaves every integer type: both are
// refused with 375, nothing made.
void check_permutations_refused(const char* home) {
  child_start_kernel(home, false);
  for (const int32_t n : {13, 25}) {
    std::vector<int32_t> out;
    zlk_seterrorflag(0);
    bool ok = true;
    const std::string err = capture_stderr([&] { ok = generate_permute(n, out); });
    if (ok || !out.empty() || !zlk_errorflag() || !syspoly_reported(err, 375))
      child_fail(10 + n, "the permutations of " + std::to_string(n) + ": " + err);
  }
  exit(0);
}

// The interval of table r that holds the bounds, -1 for none.
int32_t table_index(const t_rootlist& r, const t_syscall& c) {
  for (int32_t j = 0; j < r.count; ++j)
    if (c.bounds[0] == r.lo(j) && c.bounds[1] == r.hi(j)) return j;
  return -1;
}

void check_isolated_boxes(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setModenum(NUMRATMP);
  struct {
    std::vector<std::string> system, vars, eliminants;
    int count;
    // whether solution k, its intervals per variable (lo, hi), is right
    bool (*box)(const std::vector<std::pair<Q, Q>>& v);
  } cases[] = {
      {{"x^2+y^2+z^2-1", "x-y", "y-z"}, {"x", "y", "z"}, {"3*x^2-1", "3*y^2-1", "3*z^2-1"}, 2,
       [](const std::vector<std::pair<Q, Q>>& v) {
         const int s = v[0].second < 0 ? -1 : 1;
         for (const auto& b : v)
           if (!syspoly_holds_sqrt(b.first, b.second, s, Q(1, 3))) return false;
         return true;
       }},
      {{"x^2-2", "y^2-3", "z-x*y"}, {"x", "y", "z"}, {"x^2-2", "y^2-3", "z^2-6"}, 4,
       [](const std::vector<std::pair<Q, Q>>& v) {
         const int sx = v[0].second < 0 ? -1 : 1, sy = v[1].second < 0 ? -1 : 1;
         return syspoly_holds_sqrt(v[0].first, v[0].second, sx, 2) &&
                syspoly_holds_sqrt(v[1].first, v[1].second, sy, 3) &&
                syspoly_holds_sqrt(v[2].first, v[2].second, sx * sy, 6);
       }},
      {{"x^2+y^2-1", "x-y"}, {"x", "y"}, {"2*x^2-1", "2*y^2-1"}, 2,
       [](const std::vector<std::pair<Q, Q>>& v) {
         const int s = v[0].second < 0 ? -1 : 1;
         return syspoly_holds_sqrt(v[0].first, v[0].second, s, Q(1, 2)) &&
                syspoly_holds_sqrt(v[1].first, v[1].second, s, Q(1, 2));
       }},
      {{"x^2+y^2+z^2-1", "x-y", "y-z"}, {"x", "y", "z"}, {"3*x^2-1", "3*y^2+1", "3*z^2-1"}, 0, nullptr},
  };
  int code = 10;
  for (const auto& k : cases) {
    const t_tableau* S = syspoly_system(ctx, k.system);
    couple* vars = syspoly_variables(ctx, k.vars);
    const size_t n = k.vars.size();
    std::vector<t_rootlist> roots(n);
    for (size_t i = 0; i < n; ++i) syspoly_isolated(ctx, k.eliminants[i], roots[i]);
    t_recorder rec;
    zlk_seterrorflag(0);
    const int found = syspoly_nvariate_boxes(ctx, S, vars, roots, rec);
    const std::string want = k.count == 0 ? "i" : "i" + std::string((size_t)k.count * n, 'n') + "f";
    const std::string what = k.system[0] + ", ...";
    if (zlk_errorflag() || found != k.count || rec.kinds() != want || rec.calls[0].count != found)
      child_fail(code, what + ": " + std::to_string(found) + " roots, calls " + rec.kinds());
    int64_t last = -1;
    for (int r = 0; r < k.count; ++r) {
      std::vector<std::pair<Q, Q>> v(n);
      int64_t index = 0;
      for (size_t l = 0; l < n; ++l) {
        // per root, the variables from the last to the first
        const t_syscall& c = rec.calls[1 + (size_t)r * n + l];
        const int var = (int)(n - 1 - l);
        if (c.root != r || c.var != var) child_fail(code + 1, what + ": calls out of order");
        v[(size_t)var] = {c.values[0], c.values[1]};
      }
      for (size_t i = 0; i < n; ++i) {
        const int32_t j = table_index(roots[i], rec.calls[1 + (size_t)r * n + (n - 1 - i)]);
        if (j < 0) child_fail(code + 2, what + ": bounds not taken from the root tables");
        index = index * roots[i].count + j;
      }
      if (index <= last) child_fail(code + 3, what + ": boxes not in increasing number");
      last = index;
      if (!k.box(v)) child_fail(code + 4, what + ": box " + std::to_string(r) + " misses its solution");
    }
    efface_liste_t_couple(vars);
    code += 10;
  }
  exit(0);
}

// No box reaches the collector: the constant eliminant 0 (647), another
// constant (no solution: Vinit with 0 only), a failed one,
// a box undecided because the Jacobian at its centre stays singular after
// the shift (648, nothing printed on the output), and 2000^3 boxes (942).
void check_no_boxes(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setModenum(NUMRATMP);
  typedef std::vector<std::pair<Q, Q>> t_iv;
  t_iv many;
  for (int j = 0; j < 2000; ++j) many.emplace_back(j, Q(2 * j + 1, 2));
  struct {
    std::vector<std::string> system, vars, eliminants;
    std::vector<t_iv> intervals;
    bool failed;  // the first eliminant could not be had
    int result, error;
    std::string calls = "";
  } cases[] = {
      {{"x-y", "2*x-2*y"}, {"x", "y"}, {"x", "0"}, {{{0, 0}}, {}}, false, -1, 647},
      {{"x-y", "x-y+1"}, {"x", "y"}, {"x", "5"}, {{{0, 0}}, {}}, false, 0, 0, "i"},
      {{"x-y", "x+y"}, {"x", "y"}, {"x", "y"}, {{{0, 0}}, {{0, 0}}}, true, -1, 0},
      // J = [[-1/10^64, 2y], [2x, 0]] is [[-1/10^64, 0], [0, 0]] at the
      // centre; with 1/10^64 added to its diagonal it is still singular
      {{"-x/10^64+y^2", "x^2"}, {"x", "y"}, {"x^2", "y^4"}, {{{-1, 1}}, {{-1, 1}}}, false, 0, 648},
      {{"x-y", "y-z", "z-x"}, {"x", "y", "z"}, {"x", "y", "z"}, {many, many, many}, false, -1, 942},
  };
  int code = 10;
  for (const auto& k : cases) {
    const t_tableau* S = syspoly_system(ctx, k.system);
    couple* vars = syspoly_variables(ctx, k.vars);
    const size_t n = k.vars.size();
    std::vector<t_rootlist> roots(n);
    for (size_t i = 0; i < n; ++i) syspoly_chosen(ctx, k.eliminants[i], k.intervals[i], roots[i]);
    if (k.failed) roots[0].count = -1;
    t_recorder rec;
    zlk_seterrorflag(0);
    int found = 99;
    std::string out;
    const std::string err =
        capture_stderr([&] { out = capture_stdout([&] { found = syspoly_nvariate_boxes(ctx, S, vars, roots, rec); }); });
    const std::string what = k.system[0] + ", ...";
    if (found != k.result || rec.kinds() != k.calls || !out.empty())
      child_fail(code, what + ": " + std::to_string(found) + ", calls " + rec.kinds() + ", printed \"" + out + "\"");
    if (k.error ? !syspoly_reported(err, k.error) || !zlk_errorflag() : !err.empty())
      child_fail(code + 1, what + ": reported \"" + err + "\"");
    zlk_seterrorflag(0);
    efface_liste_t_couple(vars);
    code += 10;
  }
  // the kernel goes on
  child_run("a = 1+1$", code);
  exit(0);
}

// The engine as the adapters use it, with the width of the root intervals.
struct t_solverN : solver_syspoly_NQ_resultant {
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    return solve(ctx, 0, eq, vars, answer);
  }
};

// Whole solves, eliminants from the Dixon resultant, on one worker and on
// four: the sphere and two planes meet in (-1/sqrt(3), ...) and
// (1/sqrt(3), ...), each reported from z down to x, the same boxes on both;
// the circle and the line in two variables likewise; no real solution.
void check_whole_solves(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  struct {
    std::vector<std::string> system, vars;
    int count;
    Q square;  // every coordinate of a solution is -sqrt(square) or sqrt(square)
  } cases[] = {
      {{"x^2+y^2+z^2-1", "x-y", "y-z"}, {"x", "y", "z"}, 2, Q(1, 3)},
      {{"x^2+y^2-1", "x-y"}, {"x", "y"}, 2, Q(1, 2)},
      {{"x^2+y^2+z^2+1", "x-y", "y-z"}, {"x", "y", "z"}, 0, 0},
  };
  std::vector<std::vector<std::vector<Q>>> seen(std::size(cases));
  for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
    child_run(cpu.c_str(), 9);
    ctx = t_cctx::getLocalCctx();
    ctx->setModenum(NUMRATMP);
    int code = 10;
    for (size_t c = 0; c < std::size(cases); ++c) {
      const auto& k = cases[c];
      const t_tableau* S = syspoly_system(ctx, k.system);
      couple* vars = syspoly_variables(ctx, k.vars);
      const size_t n = k.vars.size();
      t_recorder rec;
      zlk_seterrorflag(0);
      t_solverN solver;
      const int found = solver.Vsolve(ctx, S, vars, rec);
      const std::string what = std::string(cpu) + " " + k.system[0] + ", ...";
      const std::string want = k.count == 0 ? "i" : "i" + std::string((size_t)k.count * n, 'n') + "f";
      if (zlk_errorflag() || found != k.count || rec.kinds() != want)
        child_fail(code, what + ": " + std::to_string(found) + ", calls " + rec.kinds());
      std::vector<std::vector<Q>> boxes;
      for (int r = 0; r < k.count; ++r) {
        std::vector<Q> b;
        const int s = rec.calls[1 + (size_t)r * n].values[1] < 0 ? -1 : 1;
        for (size_t l = 0; l < n; ++l) {
          const t_syscall& call = rec.calls[1 + (size_t)r * n + l];
          if (call.root != r || call.var != (int)(n - 1 - l)) child_fail(code + 1, what + ": calls out of order");
          if (!syspoly_holds_sqrt(call.values[0], call.values[1], s, k.square))
            child_fail(code + 2, what + ": root " + std::to_string(r) + " misses its solution");
          b.insert(b.end(), call.values.begin(), call.values.end());
        }
        boxes.push_back(b);
      }
      if (seen[c].empty()) seen[c] = boxes;
      else if (std::set<std::vector<Q>>(boxes.begin(), boxes.end()) !=
               std::set<std::vector<Q>>(seen[c].begin(), seen[c].end()))
        child_fail(code + 3, what + ": other boxes than on one worker");
      efface_liste_t_couple(vars);
      code += 10;
    }
  }
  exit(0);
}

}  // namespace

TEST(SyspolyResultantNDeathTest, WholeSolves) { expect_child_passes(check_whole_solves); }
TEST(SyspolyResultantNDeathTest, PermutationsThatCannotBeHeldAreRefused) {
  expect_child_passes(check_permutations_refused);
}
TEST(SyspolyResultantNDeathTest, IsolatedEliminantsGiveProvedBoxes) { expect_child_passes(check_isolated_boxes); }
TEST(SyspolyResultantNDeathTest, EliminantsWithoutBoxes) { expect_child_passes(check_no_boxes); }
