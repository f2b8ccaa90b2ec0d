// Vectors of 32-bit residues and the fast evaluator's kernels on them: storage,
// ranges and the debug text; the order, size check and mask of the grid
// kernels; random polynomials in two variables on a grid against GP, and the
// grid cut into rows evaluated in parallel against the whole grid.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/simodp/gp_testing.h"
#include "algebra/intmod/vecnumintmodsmall.h"
#include "coef/coef_testing.h"
#include "coef/coefnum_testing.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/intmodcoef.h"
#include "language/interp/arbreid.h"
#include "numbers/modes/modes.h"
#include "numeric/vectors/vectors.h"
#include "parallel/sched_fixture.h"
#include "parallel/zlk_parallel.h"
#include "polynomials/poleval.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

typedef t_modscalar1<unsigned int> S32;
typedef t_vecnumintmod32 V;

S32 record(unsigned p) {
  S32 s;
  s.setN(p);
  return s;
}
std::string debugtext(const V& v) {
  char* buf = nullptr;
  size_t n = 0;
  FILE* f = open_memstream(&buf, &n);
  v.Vdebug(f);
  fclose(f);
  std::string r(buf, n);
  free(buf);
  return r;
}
std::vector<unsigned> ordinary(const V& v) {
  std::vector<unsigned> r;
  for (uint32_t i = 0; i < v.getSize(); ++i) r.push_back(v.getmodp().to_ext(*v.get(i)));
  return r;
}
// A new vector of the ordinary values, in internal form.
V* residues(const S32& s, const std::vector<unsigned long long>& values) {
  V* v = new V(nullptr, values.size(), s);
  for (size_t i = 0; i < values.size(); ++i) v->set(i, s.from_ext((unsigned)values[i]));
  return v;
}

TEST(VecnumIntmodSmall, StorageRangesCopiesAndDebugText) {
  const S32 s = record(7);
  V v("v", 3, s);
  EXPECT_EQ(ordinary(v), (std::vector<unsigned>{0, 0, 0}));
  v.set(0, s.from_ext(1));
  v.set(1, s.from_ext(6));
  EXPECT_EQ(debugtext(v), "t_vecnumintmodsmall<32 bits>('v' = {1,6,0,})");
  V none(nullptr, 0, s);
  EXPECT_EQ(debugtext(none), "t_vecnumintmodsmall<32 bits>('' = {})");

  // a copy keeps the record and the elements, and owns its own block
  V* c = static_cast<V*>(v.Vcopy());
  EXPECT_EQ(c->getmodp().getN(), 7u);
  EXPECT_EQ(ordinary(*c), (std::vector<unsigned>{1, 6, 0}));
  c->set(0, s.from_ext(2));
  EXPECT_EQ(ordinary(v)[0], 1u);
  // elements 0..1 of the copy at position 1
  v.VcopyFrom(1, c, 0, 1);
  EXPECT_EQ(ordinary(v), (std::vector<unsigned>{1, 2, 6}));
  c->Vdelete();

  // ranges are 1-based and end before last: 2..5 step 2 is positions 1 and 3
  V w(nullptr, 6, s);
  for (uint32_t i = 0; i < 6; ++i) w.set(i, s.from_ext(5));
  w.set(tabnum_borne{2, 5, 2, 1}, s.from_ext(3));
  EXPECT_EQ(ordinary(w), (std::vector<unsigned>{5, 3, 5, 3, 5, 5}));
  w.set0(0, 4, 2);
  EXPECT_EQ(ordinary(w), (std::vector<unsigned>{0, 3, 0, 3, 0, 5}));

  // a reset to nothing leaves no block; an aligned one is zero and aligned
  w.Vreset(0, 1, 0);
  EXPECT_EQ(w.getSize(), 0u);
  EXPECT_EQ(w.getdata(), nullptr);
  ASSERT_TRUE(w.Vreset(9, 1, 16));
  EXPECT_EQ((uintptr_t)w.getdata() % 64, 0u);
  EXPECT_EQ(ordinary(w), std::vector<unsigned>(9, 0));
  EXPECT_EQ(w.getmodp().getN(), 7u);
}

// The started kernel with p installed in a pushed mode-7 context of 32 bits.
struct t_mode7 {
  t_cctx ctx;
  explicit t_mode7(unsigned p) {
    ctx.pushandcopyLocalCctx(t_cctx::getLocalCctx());
    ctx.setModenum(NUMINTMOD);
    ctx.getIntModInfo()->setprime<unsigned int>(p);
  }
  ~t_mode7() { ctx.popLocalCctx(); }
};

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

// The series named, made by the statements in the exact mode, with its
// coefficients brought into mode 7 under the current prime.
coef modular(const char* name) { return modenum_convertcopy(NUMINTMOD, *adrser(ctx(), name, 0)->getpcoef()); }

// A compiled evaluator of c over x then y, its vectors residue vectors.
void compile(t_polevalsingle& e, const coef& c) {
  list_variable ly{adrvar(ctx(), "y", 1), nullptr};
  list_variable lx{adrvar(ctx(), "x", 1), &ly};
  child_check(e.compile(ctx(), &c, V::getregisteredflag(), &lx, 2), 80);
}

void registration_and_ranges(const char* home) {
  child_start_kernel(home, true);
  const short f = V::getregisteredflag();
  child_check(f != 127 && zlk_vecnum_cancreate(f), 10);
  t_vecnum* made = g_zlk_vecnum_vtable[f].new_vecnum(nullptr, 4);
  child_check(made && made->getSize() == 4 && made->getFlag() == f, 11);
  child_check(made->VgeteBHType() == t_intmodcoef<unsigned int>::getFlag() && made->VgeteBHType() == 66, 12);
  V& v = *static_cast<V*>(made);
  t_mode7 m(32771);
  v.setmodp(m.ctx.cgetIntModInfo()->getmodscalar<unsigned int>());
  // a residue and then the zero coefficient into ranges, through the table
  zlk_vecnum_affect_coef_borne(made, coef_creenum_init(-1), tabnum_borne{1, 4, 1, 1});
  child_check(ordinary(v) == (std::vector<unsigned>{32770, 32770, 32770, 32770}), 13);
  zlk_vecnum_affect_coef_borne(made, coef_zero(), tabnum_borne{2, 4, 2, 1});
  child_check(ordinary(v) == (std::vector<unsigned>{32770, 0, 32770, 0}), 14);
  // a number of another kind is no residue
  const t_test_ice e = coef_test_ice([&] { vecnumintmodsmall_affect_coef_borne(made, dblc(1.5), tabnum_borne{1, 1, 1, 0}); });
  child_check(e.n == 1007, 15);
  made->Vdelete();
  exit(0);
}
TEST(VecnumIntmodSmallDeathTest, RegisteredKindAndRangesFromCoefficients) {
  expect_child_passes(registration_and_ranges);
}

void grid_order_and_checks(const char* home) {
  child_start_kernel(home, true);
  for (const char* mode : {"_mode=POLY$", "_mode=POLP$"}) {
    child_run(mode, 3);
    child_run("_modenum=NUMRATMP$ f=x+100*y-3*x^2*y^2$", 4);
    t_mode7 m(32771);
    const S32 s = m.ctx.cgetIntModInfo()->getmodscalar<unsigned int>();
    coef c = modular("f");
    t_polevalsingle e;
    compile(e, c);
    // x takes 1, 2 and y 3, 4, 5: the first variable runs fastest
    t_vectorptr<t_vecnum*> grid(2);
    grid[0] = residues(s, {1, 2});
    grid[1] = residues(s, {3, 4, 5});
    auto value = [&](long long x, long long y) {
      const long long v = (x + 100 * y - 3 * x * x * y * y) % 32771;
      return (unsigned)(v < 0 ? v + 32771 : v);
    };
    const std::vector<unsigned> want = {value(1, 3), value(2, 3), value(1, 4), value(2, 4), value(1, 5), value(2, 5)};
    V r(nullptr, 6, s);
    vecnumintmodsmall_poleval_evalgriddense_unsigned(ctx(), &e, grid, &r);
    child_check(ordinary(r) == want, 20);
    // the same point alone, through the evaluator's own road
    V* pt = residues(s, {2, 4});
    e.Veval(ctx(), nullptr, pt);
    coef one = e.Vgeteval(ctx());
    child_check(one.flag == 66 && s.to_ext(t_intmodcoef<unsigned int>::coef2type(one)) == value(2, 4), 21);
    pt->Vdelete();

    // a mask: only the selected combinations are computed, the others keep
    // what they held; an all-false mask leaves the result as it was
    t_basicvector<bool> mask(6);
    for (int i = 0; i < 6; ++i) mask[i] = i == 2 || i == 5;
    V held(nullptr, 6, s);
    for (uint32_t i = 0; i < 6; ++i) held.set(i, s.from_ext(7));
    vecnumintmodsmall_poleval_evalgridsparse_unsigned(ctx(), &e, grid, mask, &held);
    child_check(ordinary(held) == (std::vector<unsigned>{7, 7, want[2], 7, 7, want[5]}), 22);
    for (int i = 0; i < 6; ++i) mask[i] = false;
    vecnumintmodsmall_poleval_evalgridsparse_unsigned(ctx(), &e, grid, mask, &held);
    child_check(ordinary(held) == (std::vector<unsigned>{7, 7, want[2], 7, 7, want[5]}), 23);

    // a result of the wrong size is refused before anything is written
    V five(nullptr, 5, s);
    for (uint32_t i = 0; i < 5; ++i) five.set(i, s.from_ext(9));
    t_test_ice ice = coef_test_ice([&] { vecnumintmodsmall_poleval_evalgriddense_unsigned(ctx(), &e, grid, &five); });
    child_check(ice.n == 1113 && ice.text.find("evalgriddense_unsigned") != std::string::npos, 24);
    child_check(ordinary(five) == std::vector<unsigned>(5, 9), 25);
    // so is a mask shorter than the grid
    t_basicvector<bool> shortmask(4);
    ice = coef_test_ice([&] { vecnumintmodsmall_poleval_evalgridsparse_unsigned(ctx(), &e, grid, shortmask, &r); });
    child_check(ice.n == 1113 && ice.text.find("evalgridsparse_unsigned") != std::string::npos, 26);
    annulcoef(&c);
  }
  exit(0);
}
TEST(VecnumIntmodSmallDeathTest, GridOrderMaskAndSizeChecks) { expect_child_passes(grid_order_and_checks); }

// A random polynomial in x and y with signed coefficients up to 10^15, as a
// script expression.
std::string random_poly(std::mt19937_64& g) {
  std::string f;
  for (int t = 0; t < 25; ++t) {
    const long long c = (long long)(g() % 2000000000000001ULL) - 1000000000000000LL;
    f += (c < 0 ? "" : "+") + std::to_string(c) + "*x^" + std::to_string(g() % 9) + "*y^" + std::to_string(g() % 9);
  }
  return f;
}

// The 30 x 30 grid mod a 32-bit prime, against GP's values at every point, in
// both representations; the rows of the grid then run in parallel, each with
// its own evaluator and result, and agree with the whole grid.
void grid_against_gp(const char* home) {
  child_start_kernel(home, true);
  std::mt19937_64 g(35127);
  const int n = 30;
  for (const char* mode : {"_mode=POLY$", "_mode=POLP$"}) {
    const unsigned long long p = gp_random_prime(32771, 1073741789, g);
    const std::string f = random_poly(g);
    std::vector<unsigned long long> X(n), Y(n);
    for (int i = 0; i < n; ++i) {
      X[i] = i == 0 ? 0 : i == 1 ? p - 1 : g() % p;
      Y[i] = i == 0 ? p - 1 : g() % p;
    }
    bool ok;
    const std::vector<std::string> gp = gp_run("p=" + std::to_string(p) + ";f=" + f + ";X=" + gp_list(X) +
                                                   ";Y=" + gp_list(Y) + ";for(j=1," + std::to_string(n) +
                                                   ",print(vector(" + std::to_string(n) +
                                                   ",i,lift(Mod(subst(subst(f,x,X[i]),y,Y[j]),p)))))",
                                               ok);
    if (!ok || gp.size() != (size_t)n) child_fail(30, "gp did not answer");
    child_run(mode, 3);
    child_run(("_modenum=NUMRATMP$ f=" + f + "$").c_str(), 4);
    t_mode7 m((unsigned)p);
    const S32 s = m.ctx.cgetIntModInfo()->getmodscalar<unsigned int>();
    coef c = modular("f");
    t_polevalsingle e;
    compile(e, c);
    t_vectorptr<t_vecnum*> grid(2);
    grid[0] = residues(s, X);
    grid[1] = residues(s, Y);
    V r(nullptr, (uint64_t)n * n, s);
    vecnumintmodsmall_poleval_evalgriddense_unsigned(ctx(), &e, grid, &r);
    const std::vector<unsigned> got = ordinary(r);
    for (int j = 0; j < n; ++j) {
      const std::vector<unsigned long long> row = gp_vector(gp[j]);
      if (row.size() != (size_t)n) child_fail(31, "gp row " + std::to_string(j));
      for (int i = 0; i < n; ++i)
        if (got[i + n * j] != row[i])
          child_fail(32, std::string(mode) + " p " + std::to_string(p) + " at (" + std::to_string(i) + "," +
                             std::to_string(j) + "): " + std::to_string(got[i + n * j]) + " GP " +
                             std::to_string(row[i]));
    }

    // one row (one value of y) per task
    std::vector<t_polevalsingle> rows(n);
    std::vector<t_vectorptr<t_vecnum*>> grids(n);
    std::vector<V*> results(n);
    for (int j = 0; j < n; ++j) {
      compile(rows[j], c);
      grids[j].resize(2);
      grids[j][0] = residues(s, X);
      grids[j][1] = residues(s, {Y[j]});
      results[j] = new V(nullptr, n, s);
    }
    zlk_test_scheduler();
    t_test_gcpu cpus(4);
    t_cctx::setcouldbeparallel();
    child_check(m.ctx.couldbeparallel(), 33);
    parallel_loop_for_fast3(m.ctx, 0, n - 1, [&](int j, t_cctx* task) {
      return vecnumintmodsmall_poleval_evalgriddense_unsigned(task, &rows[j], grids[j], results[j]);
    });
    for (int j = 0; j < n; ++j) {
      const std::vector<unsigned> part = ordinary(*results[j]);
      for (int i = 0; i < n; ++i)
        if (part[i] != got[i + n * j]) child_fail(34, "parallel row " + std::to_string(j));
      results[j]->Vdelete();
    }
    annulcoef(&c);
  }
  exit(0);
}
TEST(VecnumIntmodSmallDeathTest, GridAgreesWithGpAndWithParallelRows) {
  SKIP_WITHOUT_GP();
  expect_child_passes(grid_against_gp);
}

}  // namespace
