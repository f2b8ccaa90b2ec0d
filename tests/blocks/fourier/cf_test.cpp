// Fourier blocks: the descriptor's box arithmetic, the declaration a script
// makes, and the life cycle of block values. Declarations and values need the
// started kernel (variables, orderings, every number kind's block cells), so
// those checks run in a child whose exit code names the failed step.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include "blocks/core/block_declare.h"
#include "blocks/core/cf.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/bool_struct.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "coef/coefnum_testing.h"
#include "blocks/cf_testing.h"

namespace {

TEST(CfDescriptor, SizeIndexAndStepping) {
  std::unique_ptr<fourvardeg, void (*)(fourvardeg*)> d(cf_test_descr({nullptr, nullptr, nullptr}, {{-1, 1}, {2, 5}, {0, 4}}),
                                                        fvd_delete);
  EXPECT_EQ(fvd_getsize(d.get()), 60);
  const int32_t e[] = {-1, 3, 2};
  EXPECT_EQ(fvd_indice(d.get(), e), 7);
  // every element once, in index order, then past the end
  int32_t* x = fvd_initexpo(d.get());
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(fvd_indice(d.get(), x), i);
    fvd_incexpo(d.get(), x, 2);
  }
  EXPECT_EQ(x[0], 2);
  EXPECT_EQ(x[1], 2);
  EXPECT_EQ(x[2], 0);
  free(x);
}

TEST(CfDescriptor, SizeSaturatesAndLargeBoxesAreRefused) {
  struct {
    std::vector<std::pair<int, int>> ranges;
    int size;
    int64_t exact;
  } const rows[] = {
      {{{-40000, 40000}, {-40000, 40000}}, 2147483647, 80001LL * 80001},
      {{{0, 65535}, {0, 32767}}, 2147483647, 65536LL * 32768},
      {{{0, 65535}, {0, 32766}}, 65536 * 32767, 65536LL * 32767},
      {{{INT32_MIN, INT32_MAX}}, 2147483647, 1LL << 32},
  };
  for (const auto& r : rows) {
    std::vector<t_variable*> v(r.ranges.size(), nullptr);
    fourvardeg* d = cf_test_descr(v, r.ranges);
    EXPECT_EQ(fvd_getsize(d), r.size);
    EXPECT_EQ(fvd_getsize64(d), r.exact);
    t_test_errors err;
    // a block of more than 2^31 - 1 elements is never allocated
    if (r.exact > INT32_MAX) {
      EXPECT_FALSE(cf_box_fits(d, BH_DBL));
      EXPECT_NE(err.get().find("(2147483647)"), std::string::npos);
    }
    fvd_delete(d);
  }
}

TEST(CfDescriptor, CompareAndDebugText) {
  t_test_cctx tc;
  t_variable x("x"), y("y");
  fourvardeg* a = cf_test_descr({&x, &y}, {{0, 1}, {2, 3}});
  fourvardeg* b = cf_test_descr({&x, &y}, {{0, 1}, {2, 4}});
  fourvardeg* c = cf_test_descr({&y, &x}, {{0, 1}, {2, 3}});
  fourvardeg* d = cf_test_descr({&x}, {{0, 1}});
  fourvardeg* e = fvd_copy(a);
  EXPECT_EQ(fvd_cmp(a, b), 0);
  EXPECT_EQ(fvd_cmp(a, c), -1);
  EXPECT_EQ(fvd_cmp(a, d), -1);
  EXPECT_EQ(fvd_cmp(a, e), 1);
  e->var[1] = nullptr;
  testing::internal::CaptureStdout();
  fvd_debug(e);
  std::string out = testing::internal::GetCapturedStdout();
  out = std::regex_replace(out, std::regex("0x[0-9a-f]+|\\(nil\\)"), "@");
  EXPECT_EQ(out, "fourvardeg(2,@,@,@)={(x,0,1),\n(NULL,2,3)}\n");
  for (fourvardeg* p : {a, b, c, d, e}) fvd_delete(p);
}

// ---- in a started kernel ----

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }
// The active declaration as "x:lo:hi y:lo:hi".
std::string declared() {
  const fourvardeg* d = cf_getvardeg();
  if (!d) return "none";
  std::string s;
  for (uint32_t i = 0; i < d->count; ++i)
    s += std::string(i ? " " : "") + d->var[i]->getName() + ":" + std::to_string(d->lower[i]) + ":" +
         std::to_string(d->upper[i]);
  return s;
}
bool marked(const char* n) { return ctx()->isFourierVariable(var(n)); }

void declarations(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z + q + w$", 3);
  child_run("initcf((x, 5, -2));", 4);
  child_check(declared() == "x:-2:5" && marked("x"), 5);
  // a variable given twice: 273, the declaration stays
  zlk_seterrorflag(0);
  zelk("initcf((x, 0, 2), (x, 1, 3));");
  child_check(zlk_errorflag() != 0 && declared() == "x:-2:5", 6);
  // a declaration ended by a deletion leaves y and z marked; declared again
  // in the order (z, w, y) they keep their ranks, w comes last
  child_run("initcf((y, 0, 1), (q, 0, 1), (z, 0, 1));", 7);
  child_check(!marked("x") && marked("y") && marked("z") && marked("q"), 8);
  child_run("delete(q);", 9);
  child_check(declared() == "none" && marked("y") && marked("z"), 10);
  child_run("initcf((z, 1, 2), (w, 3, 4), (y, 6, 5));", 11);
  child_check(declared() == "y:5:6 z:1:2 w:3:4", 12);
  // an empty list removes the declaration and its marks
  cf_setvardeg(ctx(), nullptr);
  child_check(declared() == "none" && !marked("y") && !marked("z") && !marked("w"), 13);
  exit(0);
}
TEST(CfDeclarationDeathTest, ScriptsDeclareRedeclareAndForget) { expect_child_passes(declarations); }

// ---- block values ----

void values(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z$", 3);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  // re-dimensioning keeps the common degrees; a disjoint box gives zeros
  fourcoef a = cf_test_block({x}, {{-2, 2}}, BH_DBL, {1, 2, 3, 4, 5});
  fourcoef r = cf_redim(a, cf_test_descr({x}, {{0, 5}}));
  child_check(cf_test_doubles(r) == std::vector<double>({3, 4, 5, 0, 0, 0}), 4);
  cf_delete(r);
  r = cf_redim(a, cf_test_descr({x}, {{7, 8}}));
  child_check(cf_test_doubles(r) == std::vector<double>({0, 0}), 5);
  cf_delete(r);
  // copies are deep
  fourcoef c = cf_copy(a);
  child_check(c.block->data != a.block->data && c.descr != a.descr && fvd_cmp(c.descr, a.descr) == 1, 6);
  cf_delete(c);
  cf_delete(a);
  // three variables: each run lands at its own exponent vector, the last too
  fourcoef s = cf_test_block({x, y, z}, {{-1, 0}, {-2, -2}, {-1, -1}}, BH_DBL, {7, 8});
  fourcoef d = cf_cree_init(BH_DBL, cf_test_descr({x, y, z}, {{-3, 0}, {-2, -1}, {-2, 0}}));
  child_check(cf_set(&d, s), 7);
  std::vector<double> got = cf_test_doubles(d), want(24, 0);
  want[13] = 7;
  want[19] = 8;
  child_check(got == want, 8);
  cf_delete(d);
  cf_delete(s);
  // a GMP-rational source into a double block converts every element
  s = cf_cree_init(BH_RATMP, cf_test_descr({x}, {{0, 1}}));
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(s.block->data, 0), 1, 2);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(s.block->data, 1), 8, 1);
  d = cf_cree_init(BH_DBL, cf_test_descr({x}, {{-1, 1}}));
  child_check(cf_set(&d, s), 9);
  child_check(cf_test_doubles(d) == std::vector<double>({0, 0.5, 8}), 10);
  cf_delete(d);
  cf_delete(s);
  // the value's normal form: imaginary parts gone → real, nothing left → zero
  fourcoef z1 = cf_test_block({x}, {{0, 1}}, BH_ZDBL, {1, 2});
  coef v = cf_value(z1);
  child_check(v.flag == BH_FOURIER && coef_cf(v).block->kind == BH_DBL, 11);
  annulcoef(&v);
  v = cf_value(cf_test_block({x}, {{0, 1}}, BH_DBL, {0, 0}));
  child_check(v.flag == BH_ZERO, 12);
  // the table's copy, equality and release of kind 16
  v = cf_coef(cf_test_block({x}, {{0, 1}}, BH_DBL, {1, 2}));
  coef w = copycoef(v);
  child_check(egal_t_coef(v, w), 13);
  annulcoef(&w);
  annulcoef(&v);
  // angular positions: the largest one's stride, multipliers in the mode
  fourvardeg* g = cf_test_descr({x, y, z}, {{0, 1}, {0, 2}, {0, 3}});
  struct {
    std::vector<int> pos;
    uint32_t maxpos, stride;
  } const rows[] = {{{0}, 0, 12}, {{1, 0}, 1, 4}, {{2}, 2, 1}, {{}, 0, 12}};
  for (const auto& r : rows) {
    std::vector<coef> m(r.pos.size(), coef_creenum_init(3));
    uint32_t maxpos = 99, stride = 99;
    int32_t* e = fvd_prepvarang(g, (int)r.pos.size(), m.data(), r.pos.data(), &maxpos, &stride);
    child_check(maxpos == r.maxpos && stride == r.stride && e[0] == 0 && e[2] == 0, 14);
    for (coef& c : m) child_check(c.flag == BH_DBL && coef2type<double>(c) == 3, 15);
    free(e);
  }
  fvd_delete(g);
  exit(0);
}
TEST(CfValueDeathTest, RedimSetNormalFormAndCopies) { expect_child_passes(values); }

}  // namespace
