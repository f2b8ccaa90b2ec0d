// Parallel loops run on the scheduler's workers: every iteration value is taken
// once, the values equal those of the sequential loop, and the loop falls back
// to the sequential one when it cannot run in parallel.
#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <vector>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp_testing.h"
#include "language/frontend/omp_clause.h"
#include "language/frontend/tree_stmt.h"
#include "language/interp/arbreid.h"
#include "language/interp/omp_parallel_for.h"
#include "language/interp/tree_control.h"
#include "numbers/machine/machine.h"
#include "parallel/sched_fixture.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "language/interp/idlist.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

namespace {

// What the iterations saw: the loop variable's value, and the worker.
struct t_record {
  std::mutex lock;
  std::vector<long long> values;
  std::vector<int> workers;
  bool fail = false;  // the iteration of value failat raises an error
  long long failat = 0;
};
t_record* s_record = nullptr;

// The test's loop body: evaluates its child (the loop variable) and records it.
void record_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, i, tag, value);
  long long v = -999999;
  if ((*tag == kr_nd_opaque || *tag == kr_opaque) && value->obj && value->obj->Vislonginteger())
    v = value->obj->Vgetlonginteger();
  tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
  std::lock_guard<std::mutex> g(s_record->lock);
  s_record->values.push_back(v);
  s_record->workers.push_back(VELTA_getindexcpu());
  if (s_record->fail && v == s_record->failat) zlk_runerror(cctx, 302);
}

class ParallelFor : public InterpWorld {
 protected:
  t_tree_handler saved = nullptr;
  int savedcpu = 0;
  t_record rec;
  treeabs* bodynode = nullptr;
  paraabs body{};
  const etreeabs marker = et_sleep;

  void SetUp() override {
    InterpWorld::SetUp();
    tree_stmt_init();
    savedcpu = zlk_get_gcpu();
    zlk_set_gcpu(std::max(2, zlk_test_scheduler()));
    ctx.setInfoDisplay(true);
    saved = tree_int_gethandler(marker);
    tree_int_sethandler(marker, record_int);
    s_record = &rec;
    treeabs* j = tree_new(t_tree_loc{}, et_symboleval_nd, ep_char, zlk_strdup("j"), ep_empty);
    bodynode = tree_new(t_tree_loc{}, marker, ep_tree, j, ep_empty);
    body.tag = ep_tree;
    body.u.tree = bodynode;
  }
  void TearDown() override {
    tree_delete(bodynode);
    tree_int_sethandler(marker, saved);
    s_record = nullptr;
    zlk_set_gcpu(savedcpu);
    InterpWorld::TearDown();
  }
  coef num(double d) { return coef_dbl2coef(d); }

  // The parallel run of start..end by step; false when it fell back.
  bool parallel(coef start, coef end, coef step, const t_idlist* globals = nullptr, int directive = 1) {
    coef s = start, e = end, st = step;
    const bool ran = tree_omp_parallel_for_run(&ctx, "j", s, e, false, st, false, &body, 0, globals, directive);
    if (!ran) {
      freecoef(s);
      freecoef(e);
      freecoef(st);
    } else {
      EXPECT_TRUE(zlk_iszero(s) && zlk_iszero(e) && zlk_iszero(st));
    }
    return ran;
  }
  static void freecoef(coef& c) {
    if (!zlk_iszero(c)) annulcoef(&c);
  }
  // The sequential loop of the interpreter over the same body.
  void sequential(coef start, coef end, coef step) {
    treeabs* node = tree_newplist(t_tree_loc{}, et_for, nullptr);
    tree_for_int_an_loop(&ctx, "j", start, end, false, step, false, &body, 0, node);
    tree_delete(node);
  }
  std::vector<long long> taken() {
    std::vector<long long> v = rec.values;
    std::sort(v.begin(), v.end());
    rec.values.clear();
    rec.workers.clear();
    return v;
  }
};

TEST_F(ParallelFor, EveryIterationValueIsTakenOnce) {
  ASSERT_TRUE(parallel(num(1), num(1000), num(1)));
  EXPECT_EQ(zlk_errorflag(), 0);
  const std::vector<int> workers = rec.workers;
  const std::vector<long long> v = taken();
  ASSERT_EQ(v.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(v[size_t(i)], i + 1);
  EXPECT_EQ(t_dataracedetector::m_inparallelregion.load(), 0);
  EXPECT_EQ(tree_run_getpile(&ctx), pile) << "the frames of the job copies are gone";
  (void)workers;
}

// The strongest check: on random bounds and steps, the parallel loop takes
// exactly the values the sequential loop runs through.
TEST_F(ParallelFor, ParallelLoopTakesTheValuesOfTheSequentialOne) {
  std::mt19937 rng(20261217);
  std::uniform_int_distribution<int> bound(-60, 60), step(1, 7), sign(0, 1);
  for (int round = 0; round < 40; ++round) {
    const int a = bound(rng), b = bound(rng), s = step(rng) * (sign(rng) ? 1 : -1);
    sequential(num(a), num(b), num(s));
    const std::vector<long long> want = taken();
    ASSERT_TRUE(parallel(num(a), num(b), num(s))) << a << ".." << b << " by " << s;
    EXPECT_EQ(taken(), want) << a << ".." << b << " by " << s;
    EXPECT_EQ(zlk_errorflag(), 0);
  }
}

TEST_F(ParallelFor, LoopsThatCannotRunInParallelAreLeftToTheCaller) {
  struct t_case {
    const char* what;
    double start, end, step;
    t_eModeNum mode;
  } cases[] = {
      {"end beyond 32 bits", 1, 2147483648.0, 1, NUMDBL},
      {"start below 32 bits", -2147483649.0, 1, 1, NUMDBL},
      {"step beyond 32 bits", 1, 2, 4294967296.0, NUMDBL},
      {"start 1.5", 1.5, 10, 1, NUMDBL},
      {"step 0.5", 1, 10, 0.5, NUMDBL},
      {"double interval mode", 1, 10, 1, NUMDBLINT},
      {"quad interval mode", 1, 10, 1, NUMQUADINT},
  };
  for (const t_case& c : cases) {
    coef s = num(c.start), e = num(c.end), st = num(c.step);
    const t_eModeNum mode = ctx.getModenum();
    ctx.setModenum(c.mode);
    EXPECT_FALSE(tree_omp_parallel_for_run(&ctx, "j", s, e, false, st, false, &body, 0, nullptr, 1)) << c.what;
    ctx.setModenum(mode);
    // untouched
    EXPECT_EQ(coef2dbl(s), c.start) << c.what;
    EXPECT_EQ(coef2dbl(e), c.end) << c.what;
    EXPECT_EQ(coef2dbl(st), c.step) << c.what;
    freecoef(s);
    freecoef(e);
    freecoef(st);
    EXPECT_TRUE(taken().empty()) << c.what;
    EXPECT_EQ(t_dataracedetector::m_inparallelregion.load(), 0) << c.what;
  }
  // No iteration at all is still a parallel run.
  EXPECT_TRUE(parallel(num(1), num(0), num(1)));
  EXPECT_TRUE(taken().empty());
}

TEST_F(ParallelFor, GlobalsOfTheLoopMustExist) {
  t_idlist globals;
  globals.addhead(new t_chaine(zlk_strdup("missing_global"), 0, nullptr));
  std::string w;
  {
    FILE* sink = tmpfile();
    FILE* old = zlk_getstdwarn();
    zlk_setstdwarn(sink);
    EXPECT_FALSE(parallel(num(1), num(10), num(1), &globals));
    fflush(sink);
    zlk_setstdwarn(old);
    rewind(sink);
    for (int c; (c = fgetc(sink)) != EOF;) w += char(c);
    fclose(sink);
  }
  EXPECT_NE(w.find("missing_global"), std::string::npos) << w;
  EXPECT_TRUE(taken().empty());
  for (auto it = globals.begin(); it.end(); it.next()) (*it.get())->deleteName();
}

TEST_F(ParallelFor, AnErrorStopsTheClaimsAndTheLoopIsNotRunAgain) {
  rec.fail = true;
  rec.failat = 3;
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(tmpfile());
  EXPECT_TRUE(parallel(num(1), num(1000), num(1)));
  fclose(zlk_getstderr());
  zlk_setstderr(olderr);
  EXPECT_EQ(zlk_errorflag(), 1);
  // The records are ordered by the body's lock, and the failing iteration raises
  // its error while holding it. However long that iteration was held up, each
  // other worker holds at most one value it claimed before the error showed:
  // every later record is such a value.
  const auto at = std::find(rec.values.begin(), rec.values.end(), 3);
  ASSERT_TRUE(at != rec.values.end());
  EXPECT_LE(size_t(rec.values.end() - at - 1), size_t(zlk_get_gcpu())) << "iterations went on after the error";
  zlk_seterrorflag(0);
}

// A clause that does not run its loop in parallel switches parallel running off
// for its statements and then back to what it was.
TEST_F(ParallelFor, DisabledClauseRestoresTheParallelSetting) {
  for (bool before : {true, false}) {
    t_langomp_token token;
    token.directive = 1;
    t_omp_clause c(t_tree_loc{}, token);
    c.disable();
    ctx.enable_OpenMPrun(before);
    c.run(&ctx, 0);
    EXPECT_EQ(ctx.isenable_OpenMPrun(), before);
  }
}

}  // namespace
