// The Dixon eliminant of the circle and the diagonal, a system whose
// equations share a factor (error 670), and the pieces of the maximal minor:
// the numeric rank search with its report of a full rank, the elimination's
// last pivot, the permutation's sign against the determinant, and the minor a
// rank one short gives. Each case runs in a child of a started kernel.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "algebra/syspoly/dixon.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/arrays.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace {

t_cctx* started(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  child_run("_modenum = NUMRATMP$", 80);
  return ctx;
}

couple* variables(t_cctx* ctx, const std::vector<const char*>& names) {
  couple* l = nullptr;
  for (size_t j = names.size(); j-- > 0;)
    l = cree_couple_adr(zlk_variable_byname(ctx, names[j], 1), nullptr, nullptr, nullptr, l);
  return l;
}

const t_tableau* array(t_cctx* ctx, const char* name) {
  return static_cast<const t_tableau*>(recherche_symbole(ctx, name)->getData());
}

// A matrix of the script values, row by row.
zlk::t_dim2Dobjectrw matrix(t_cctx* ctx, int rows, int cols, const std::vector<std::string>& entries) {
  zlk::t_dim2Dobjectrw m(ctx, rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      m(i, j) = zlk::t_idobjectrw(ctx, zlk_idcoef_createid(child_value(entries[(size_t)(i * cols + j)])));
  return m;
}

bool equals(const zlk::t_idobjectrw& v, const std::string& expr) {
  return v.getid() && child_equals(static_cast<const t_idcoef*>(v.getid())->getcoef(), expr);
}

// The eliminant in each variable of x^2+y^2-1, x-y is c (2 v^2 - 1), c not
// zero, with its two roots.
void check_circle(const char* home) {
  t_cctx* ctx = started(home);
  child_run("dim S[1:2]$ S[1] = x^2+y^2-1$ S[2] = x-y$", 81);
  couple* xy = variables(ctx, {"x", "y"});
  const char* names[] = {"x", "y"};
  for (int i = 0; i < 2; ++i) {
    t_idcommon *roots = nullptr, *e = nullptr;
    int32_t count = -2;
    zlk_tableau_roots_num_nvariate_real_var(i, *ctx, array(ctx, "S"), xy, 0.0, roots, e, count);
    if (zlk_errorflag() || count != 2 || !e || !roots) child_fail(10 + i, "the eliminant's roots");
    coef c = copycoef(static_cast<const t_idcoef*>(e)->getcoef());
    const std::string v = names[i];
    if (!child_equals(c, "coef_ext(got_, (" + v + ", 0)) * (1 - 2*" + v + "^2)"))
      child_fail(20 + i, "not c (2v^2 - 1)");
    if (child_equals(c, "0")) child_fail(30 + i, "zero");
    annulcoef(&c);
    e->Vdelete();
    roots->Vdelete();
  }
  efface_liste_t_couple(xy);
  exit(0);
}

// Three unknowns: the sphere and two planes, whose solutions are +-(1, 1, 1)/sqrt(3).
void check_sphere(const char* home) {
  t_cctx* ctx = started(home);
  child_run("dim S[1:3]$ S[1] = x^2+y^2+z^2-1$ S[2] = x-y$ S[3] = y-z$", 81);
  couple* xyz = variables(ctx, {"x", "y", "z"});
  const char* names[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    t_idcommon *roots = nullptr, *e = nullptr;
    int32_t count = -2;
    zlk_tableau_roots_num_nvariate_real_var(i, *ctx, array(ctx, "S"), xyz, 0.0, roots, e, count);
    if (zlk_errorflag() || count != 2 || !e || !roots) child_fail(10 + i, "the eliminant's roots");
    coef c = copycoef(static_cast<const t_idcoef*>(e)->getcoef());
    const std::string v = names[i];
    if (!child_equals(c, "coef_ext(got_, (" + v + ", 0)) * (1 - 3*" + v + "^2)")) child_fail(20 + i, "not c (3v^2 - 1)");
    if (child_equals(c, "0")) child_fail(30 + i, "zero");
    annulcoef(&c);
    e->Vdelete();
    roots->Vdelete();
  }
  efface_liste_t_couple(xyz);
  exit(0);
}

void check_common_factor(const char* home) {
  t_cctx* ctx = started(home);
  child_run("dim S[1:2]$ S[1] = x-y$ S[2] = 2*x-2*y$", 81);
  couple* xy = variables(ctx, {"x", "y"});
  t_idcommon *roots = nullptr, *e = nullptr;
  int32_t count = 5;
  zlk_tableau_roots_num_nvariate_real_var(0, *ctx, array(ctx, "S"), xy, 0.0, roots, e, count);
  if (!zlk_errorflag() || count != -1 || roots) child_fail(10, "no error 670");
  if (e) e->Vdelete();
  efface_liste_t_couple(xy);
  exit(0);
}

// The rank and the exchanges, and the report of a full rank alone.
void check_rank_search(const char* home) {
  t_cctx* ctx = started(home);
  struct {
    int n;
    std::vector<std::string> entries;
    int rank;
    std::vector<int> rowperm, colperm;
  } cases[] = {
      {2, {"1", "2", "3", "4"}, -1, {0, 1}, {0, 1}},
      {2, {"1", "2", "2", "4"}, 1, {0, 1}, {0, 1}},
      {2, {"0", "1", "1", "0"}, -1, {0, 1}, {1, 0}},
      {3, {"0", "0", "0", "0", "1", "2", "0", "2", "4"}, 1, {1, 0, 2}, {1, 0, 2}},
      {3, {"2", "1", "1", "4", "2", "3", "0", "0", "5"}, 2, {0, 1, 2}, {0, 2, 1}},
      {2, {"0", "0", "0", "0"}, 0, {0, 1}, {0, 1}},
  };
  int code = 10;
  for (auto& k : cases) {
    zlk::t_dim2Dobjectrw N = matrix(ctx, k.n, k.n, k.entries);
    t_basicvector<int> rp((uint64_t)k.n), cp((uint64_t)k.n);
    int rank = -2;
    const std::string said = capture_stdout([&] { rank = find_potentialsubmatrix(N, rp, cp); });
    if (rank != k.rank) child_fail(code, "rank " + std::to_string(rank));
    for (int j = 0; j < k.n; ++j)
      if (rp[j] != k.rowperm[(size_t)j] || cp[j] != k.colperm[(size_t)j]) child_fail(code + 1, "exchanges");
    if (said != (k.rank == -1 ? "mmatrice pas singuliere!!!\n" : "")) child_fail(code + 2, "printed '" + said + "'");
    code += 10;
  }
  exit(0);
}

// The last pivot of the elimination: the determinant for a regular matrix,
// the k-th pivot when the rest is zero after k steps, zero for zero; and the
// permutation changes a square determinant by its sign alone.
void check_elimination(const char* home) {
  t_cctx* ctx = started(home);
  struct {
    int n;
    std::vector<std::string> entries;
    const char* pivot;
  } cases[] = {
      {2, {"1", "2", "3", "4"}, "-2"},
      {3, {"2", "1", "0", "4", "2", "0", "0", "0", "0"}, "2"},
      {2, {"0", "0", "0", "0"}, "0"},
      {2, {"0", "x", "y", "1"}, "x*y"},
      {3, {"x", "0", "1", "0", "y", "0", "2", "0", "x"}, "x^2*y-2*y"},
  };
  int code = 10;
  for (auto& k : cases) {
    zlk::t_dim2Dobjectrw M = matrix(ctx, k.n, k.n, k.entries);
    if (!equals(gausselim_det_submatrix_uppertriangle(M), k.pivot)) child_fail(code, std::string("pivot ") + k.pivot);
    code += 10;
  }
  // a 7 x 7 matrix of polynomials, rows updated as tasks or on one processor:
  // with regular leading minors the last pivot is the determinant
  std::vector<std::string> big;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      big.push_back(std::to_string((i * 7 + j * 3) % 11 - 5) + "*x^" + std::to_string((i + 2 * j) % 3) + "+" +
                    std::to_string(i == j ? 9 : (i + j) % 4) + "*y");
  const zlk::t_dim2Dobjectrw B = matrix(ctx, 7, 7, big);
  const zlk::t_idobjectrw d = B.det("minor");
  for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
    child_run(cpu.c_str(), 81);
    zlk::t_dim2Dobjectrw M(B);
    const zlk::t_idobjectrw e = gausselim_det_submatrix_uppertriangle(M);
    if (!e.getid() || !(zlk::t_idobjectrw(e) - zlk::t_idobjectrw(d)).zero_p()) child_fail(code, cpu);
  }
  code += 10;
  const std::vector<std::vector<std::string>> squares = {
      {"0", "1", "2", "0", "0", "3", "4", "0", "5"},
      {"x", "0", "0", "0", "0", "y", "1", "0", "0", "1", "x", "0", "0", "y", "0", "2"},
      {"1", "0", "0", "1", "0", "2", "3", "0", "0", "0", "4", "5", "6", "0", "0", "7"},
  };
  for (const auto& s : squares) {
    const int n = s.size() == 9 ? 3 : 4;
    zlk::t_dim2Dobjectrw M = matrix(ctx, n, n, s);
    zlk::t_idobjectrw before = M.det("minor");
    const int sign = permutelinecolumn_maximize_lowertriangle(M);
    if (sign != 1 && sign != -1) child_fail(code, "sign");
    zlk::t_idobjectrw after = M.det("minor");
    zlk::t_idobjectrw diff = sign > 0 ? before - std::move(after) : before + std::move(after);
    if (!diff.zero_p()) child_fail(code + 1, "the determinant changed beyond its sign");
    code += 10;
  }
  exit(0);
}

// det [[x, x^2], [1, x]] vanishes identically and has rank 1 at the sample
// point: the minor of the first non-zero entry, x.
void check_maximal_minor(const char* home) {
  t_cctx* ctx = started(home);
  couple* x = variables(ctx, {"x"});
  zlk::t_dim2Dobjectrw M = matrix(ctx, 2, 2, {"x", "x^2", "1", "x"});
  if (!equals(gausselim_det_submatrix_v2(M, x), "x")) child_fail(10, "minor");
  // a rectangular one: one of its non-zero 2 x 2 minors
  zlk::t_dim2Dobjectrw R = matrix(ctx, 2, 3, {"x", "1", "0", "0", "x", "1"});
  const zlk::t_idobjectrw e = gausselim_det_submatrix_v2(R, x);
  if (!equals(e, "x^2") && !equals(e, "x") && !equals(e, "1")) child_fail(20, "rectangular");
  efface_liste_t_couple(x);
  exit(0);
}

}  // namespace

TEST(DixonDeathTest, CircleAndDiagonal) { expect_child_passes(check_circle); }
TEST(DixonDeathTest, SphereAndTwoPlanes) { expect_child_passes(check_sphere); }
TEST(DixonDeathTest, CommonFactorIsError670) { expect_child_passes(check_common_factor); }
TEST(DixonDeathTest, RankSearch) { expect_child_passes(check_rank_search); }
TEST(DixonDeathTest, EliminationAndPermutation) { expect_child_passes(check_elimination); }
TEST(DixonDeathTest, MaximalMinor) { expect_child_passes(check_maximal_minor); }
