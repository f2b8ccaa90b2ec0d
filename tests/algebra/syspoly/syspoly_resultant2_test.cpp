// The bivariate resultant solver's box decisions on root intervals the tests
// choose or isolate themselves: proved boxes in the order of the root
// tables, with the tables' own bounds; no solution; constant and failed
// eliminants; boxes left undecided when no separating form can be chosen
// (one y interval, no gap); box counts past 32 bits refused before anything
// is allocated. Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "algebra/syspoly/syspoly_boxes.h"
#include "algebra/syspoly/syspoly_resultant2.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "syspoly_testing.h"

namespace {

typedef std::vector<Q> t_values;  // x_lo, x_hi, y_lo, y_hi

bool holds(const t_values& v, int sx, const Q& qx, int sy, const Q& qy) {
  return syspoly_holds_sqrt(v[0], v[1], sx, qx) && syspoly_holds_sqrt(v[2], v[3], sy, qy);
}
// [lo, hi] holds v, known to within e, and is at most 1e-12 wide.
bool near(const Q& lo, const Q& hi, const Q& v, const Q& e) {
  return lo <= v + e && v - e <= hi && hi - lo < Q(1, 1000000000000);
}
// The bounds handed over are elements of the root tables, x from rx, y from ry.
bool own_bounds(const t_syscall& c, const t_rootlist& rx, const t_rootlist& ry) {
  bool x = false, y = false;
  for (int32_t a = 0; a < rx.count; ++a) x = x || (c.bounds[0] == rx.lo(a) && c.bounds[1] == rx.hi(a));
  for (int32_t b = 0; b < ry.count; ++b) y = y || (c.bounds[2] == ry.lo(b) && c.bounds[3] == ry.hi(b));
  return x && y;
}

void check_isolated_boxes(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setModenum(NUMRATMP);
  struct {
    std::vector<std::string> system;
    std::string ry, rx;  // Res_x (in y) and Res_y (in x)
    int count;
    // what box number k must hold
    bool (*box)(int k, const t_values& v);
  } cases[] = {
      {{"x^2+y^2-1", "x-y"}, "2*y^2-1", "2*x^2-1", 2,
       [](int k, const t_values& v) { return holds(v, k ? 1 : -1, Q(1, 2), k ? 1 : -1, Q(1, 2)); }},
      // one y interval (a point), two x intervals: in the x table's order
      {{"x^2-2", "y-3"}, "y-3", "x^2-2", 2,
       [](int k, const t_values& v) { return holds(v, k ? 1 : -1, 2, 1, 9) && v[2] == v[3]; }},
      // a point box where both equations vanish exactly
      {{"x-y", "x+y"}, "y", "x", 1, [](int, const t_values& v) { return v == t_values{0, 0, 0, 0}; }},
      // four solutions of x*y = 1 among sixteen candidates
      {{"x^2+y^2-4", "x*y-1"}, "y^4-4*y^2+1", "x^4-4*x^2+1", 4,
       [](int, const t_values& v) {
         const Q a = v[0] * v[2], b = v[0] * v[3], c = v[1] * v[2], d = v[1] * v[3];
         return std::min({a, b, c, d}) <= 1 && 1 <= std::max({a, b, c, d});
       }},
      // a cubic and a line: boxes the edge test leaves to the Krawczyk step,
      // around (-5.43657..., 3.58197...) and (2.66271..., 2.57106...), in
      // the order the isolation gives the y roots
      {{"3*x^2+(3*y-4)*x-4*y^2+4*y-15", "(y-3)*x+2*y-4"}, "-4*y^4+22*y^3-25*y^2+2*y-39",
       "3*x^4+17*x^3-13*x^2-108*x-92", 2,
       [](int k, const t_values& v) {
         const Q sx[2] = {Q("-54365736238888101976/10000000000000000000"), Q("26627102619839813914/10000000000000000000")};
         const Q sy[2] = {Q("35819750189832422712/10000000000000000000"), Q("25710649198372019832/10000000000000000000")};
         const Q e(1, 1000000000000000000);
         return near(v[0], v[1], sx[k], e) && near(v[2], v[3], sy[k], e);
       }},
      // no real value of y
      {{"x^2+y^2+1", "x-y"}, "2*y^2+1", "2*x^2-1", 0, nullptr},
  };
  int code = 10;
  for (const auto& k : cases) {
    const t_tableau* S = syspoly_system(ctx, k.system);
    couple* vars = syspoly_variables(ctx, {"x", "y"});
    t_rootlist ry, rx;
    syspoly_isolated(ctx, k.ry, ry);
    syspoly_isolated(ctx, k.rx, rx);
    t_recorder rec;
    zlk_seterrorflag(0);
    const int n = syspoly_bivariate_boxes(ctx, 0, S, vars, ry, rx, rec);
    const std::string want = k.count == 0 ? "i" : "i" + std::string((size_t)k.count, '2') + "f";
    const std::string what = k.system[0] + ", " + k.system[1];
    if (zlk_errorflag() || n != k.count || rec.kinds() != want || rec.calls[0].count != n)
      child_fail(code, what + ": " + std::to_string(n) + " roots, calls " + rec.kinds());
    for (int j = 0; j < k.count; ++j) {
      const t_syscall& c = rec.calls[(size_t)j + 1];
      if (c.root != j) child_fail(code + 1, what + ": root numbers out of order");
      if (!k.box(j, c.values)) child_fail(code + 2, what + ": box " + std::to_string(j) + " misses its solution");
      if (!own_bounds(c, rx, ry)) child_fail(code + 3, what + ": bounds not taken from the root tables");
    }
    efface_liste_t_couple(vars);
    code += 10;
  }
  exit(0);
}

// Eliminants that give no boxes: the constant 0 (647: the equations share a
// factor), another constant (no solution), a failed one (no error of the
// solver's own), and boxes the solver cannot decide (648): a box whose
// Jacobian at the centre is singular and which no form y + x/k can separate,
// because the y intervals leave no gap between them. No call reaches the
// collector in any of them.
void check_no_boxes(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setModenum(NUMRATMP);
  typedef std::vector<std::pair<Q, Q>> t_iv;
  struct {
    std::vector<std::string> system;
    std::string ypoly;
    t_iv y;
    std::string xpoly;
    t_iv x;
    bool failed;  // the y eliminant could not be had
    int result, error;
    std::string calls;
  } cases[] = {
      {{"x+y", "2*x+2*y"}, "0", {}, "x", {{0, 0}}, false, -1, 647, ""},
      {{"x+y", "2*x+2*y"}, "y", {{0, 0}}, "0", {}, false, -1, 647, ""},
      {{"x+y", "x+y+1"}, "1", {}, "x", {{0, 0}}, false, 0, 0, "i"},
      {{"x^2+y^2-1", "x-y"}, "y", {}, "x", {{0, 0}}, true, -1, 0, ""},
      // x^2 + y^2 on [-1, 1]^2: neither test decides, one y interval
      {{"x^2+y^2", "x-y"}, "2*y^2", {{-1, 1}}, "2*x^2", {{-1, 1}}, false, 0, 648, ""},
      // two y intervals that overlap: no positive gap
      {{"x^2+y^2", "x-y"}, "2*y^2", {{-1, 1}, {0, 2}}, "2*x^2", {{-1, 1}}, false, 0, 648, ""},
  };
  int code = 10;
  for (const auto& k : cases) {
    const t_tableau* S = syspoly_system(ctx, k.system);
    couple* vars = syspoly_variables(ctx, {"x", "y"});
    t_rootlist ry, rx;
    syspoly_chosen(ctx, k.ypoly, k.y, ry);
    syspoly_chosen(ctx, k.xpoly, k.x, rx);
    if (k.failed) ry.count = -1;
    t_recorder rec;
    zlk_seterrorflag(0);
    int n = 99;
    const std::string err = capture_stderr([&] { n = syspoly_bivariate_boxes(ctx, 0, S, vars, ry, rx, rec); });
    const std::string what = k.system[0] + " with y in " + k.ypoly;
    if (n != k.result || rec.kinds() != k.calls || (!rec.calls.empty() && rec.calls[0].count != 0)) child_fail(code, what + ": " + std::to_string(n) + ", calls " + rec.kinds());
    if (k.error ? !syspoly_reported(err, k.error) || !zlk_errorflag() : !err.empty())
      child_fail(code + 1, what + ": reported \"" + err + "\"");
    zlk_seterrorflag(0);
    efface_liste_t_couple(vars);
    code += 10;
  }
  exit(0);
}

// 50000 root intervals of each variable make 2.5e9 boxes: past the 32-bit
// count, refused with 942 before the status matrix is made.
void check_too_many_boxes(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setModenum(NUMRATMP);
  std::vector<std::pair<Q, Q>> many;
  for (int j = 0; j < 50000; ++j) many.emplace_back(j, Q(2 * j + 1, 2));
  const t_tableau* S = syspoly_system(ctx, {"x-y", "x+y"});
  couple* vars = syspoly_variables(ctx, {"x", "y"});
  t_rootlist ry, rx;
  syspoly_chosen(ctx, "y", many, ry);
  syspoly_chosen(ctx, "x", many, rx);
  t_recorder rec;
  zlk_seterrorflag(0);
  int n = 99;
  const std::string err = capture_stderr([&] { n = syspoly_bivariate_boxes(ctx, 0, S, vars, ry, rx, rec); });
  if (n != -1 || !rec.calls.empty() || !syspoly_reported(err, 942)) child_fail(10, "2.5e9 boxes: " + err);
  efface_liste_t_couple(vars);
  exit(0);
}

// The engine as the adapters use it, with the width of the root intervals.
struct t_solver2 : solver_syspoly_2Q_resultant {
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    return solve(ctx, 0, eq, vars, answer);
  }
};

// Whole solves, eliminants from the series resultant, on one worker and on
// four: the boxes come in the order of the root tables on one worker (the
// negative solution first for the circle and the line), and are the same
// set on four. The two tangent conics leave both boxes undecided by the
// edge and Krawczyk tests and are separated by a form y + x/k; a double
// curve meeting a line once in y has no such form (648); a common factor
// gives a zero eliminant (647).
void check_whole_solves(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  struct {
    std::vector<std::string> system;
    int result, error;
  } cases[] = {
      {{"x^2+y^2-1", "x-y"}, 2, 0},
      {{"x^2+y^2-1", "x^2+y^2-1+(x-y)^2"}, 2, 0},
      {{"x^2+y^2+1", "x-y"}, 0, 0},
      {{"x^2+x*y", "x*y+y^2"}, -1, 647},
      {{"y-(x^2-2)^2", "y"}, 0, 648},
  };
  std::vector<std::vector<t_values>> seen(std::size(cases));
  for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
    child_run(cpu.c_str(), 9);
    ctx = t_cctx::getLocalCctx();
    ctx->setModenum(NUMRATMP);
    int code = 10;
    for (size_t c = 0; c < std::size(cases); ++c) {
      const auto& k = cases[c];
      const t_tableau* S = syspoly_system(ctx, k.system);
      couple* vars = syspoly_variables(ctx, {"x", "y"});
      t_recorder rec;
      zlk_seterrorflag(0);
      int n = 99;
      t_solver2 solver;
      const std::string err = capture_stderr([&] { n = solver.Vsolve(ctx, S, vars, rec); });
      const std::string what = std::string(cpu) + " " + k.system[0] + ", " + k.system[1];
      const std::string want = k.result < 0 || k.error ? "" : k.result == 0 ? "i" : "i" + std::string((size_t)k.result, '2') + "f";
      if (n != k.result || rec.kinds() != want) child_fail(code, what + ": " + std::to_string(n) + ", calls " + rec.kinds());
      if (k.error ? !syspoly_reported(err, k.error) : !err.empty()) child_fail(code + 1, what + ": reported " + err);
      std::vector<t_values> boxes;
      for (const t_syscall& r : rec.calls)
        if (r.kind == '2') boxes.push_back(r.values);
      // both solutions are on x = y, the negative one first on one worker
      if (seen[c].empty()) {
        for (size_t j = 0; j < boxes.size(); ++j)
          if (!holds(boxes[j], j ? 1 : -1, Q(1, 2), j ? 1 : -1, Q(1, 2)))
            child_fail(code + 2, what + ": box " + std::to_string(j) + " misses its solution");
        seen[c] = boxes;
      } else if (std::set<t_values>(boxes.begin(), boxes.end()) != std::set<t_values>(seen[c].begin(), seen[c].end()))
        child_fail(code + 3, what + ": other boxes than on one worker");
      zlk_seterrorflag(0);
      efface_liste_t_couple(vars);
      code += 10;
    }
  }
  exit(0);
}

}  // namespace

TEST(SyspolyResultant2DeathTest, WholeSolves) { expect_child_passes(check_whole_solves); }
TEST(SyspolyResultant2DeathTest, IsolatedEliminantsGiveProvedBoxes) { expect_child_passes(check_isolated_boxes); }
TEST(SyspolyResultant2DeathTest, EliminantsWithoutBoxes) { expect_child_passes(check_no_boxes); }
TEST(SyspolyResultant2DeathTest, BoxCountPast32BitsIsRefused) { expect_child_passes(check_too_many_boxes); }
