// Operations applied to every element of an array: which context each
// element sees, sequential and parallel walks giving the same array, failures
// releasing what they must, reductions and column copies.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include "coef/coefcree.h"
#include "language/interp_testing.h"
#include "numeric/arrays/tableau_apply.h"
#include "parallel/sched_fixture.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

struct TableauApply : InterpWorld {
  void SetUp() override {
    InterpWorld::SetUp();
    zlk_test_scheduler();
  }
  void TearDown() override {
    ctx.setModenum(NUMDBL);
    InterpWorld::TearDown();
  }
  static t_constante* num(double x) { return new t_constante(nullptr, coef_dbl2coef(x)); }
  // 1-D array of doubles 1, 2, ..., n.
  static t_tableau* counting(int n) {
    t_tableau* t = creeinit_tab(n);
    for (int k = 0; k < n; ++k) init_elt_tab_idc(t, num(k + 1), k);
    return t;
  }
  static std::vector<double> doubles(const t_tableau* t) {
    std::vector<double> r;
    for (const list_elt_tab* e = t->getelts(); e; e = e->next) r.push_back(e->data->Vgetdbl());
    return r;
  }
};

// An element of no number kind (so any numeric mode takes it), copied as is.
class t_fakeelt : public t_idcommon {
 public:
  explicit t_fakeelt(double v) : t_idcommon(nullptr, IDF_VECDBL), m_v(v) {}
  t_idcommon* Vcopy() const override { return new t_fakeelt(m_v); }
  double Vgetdbl() const override { return m_v; }

 private:
  double m_v;
};

t_tableau* fakes(int n) {
  t_tableau* t = creeinit_tab(n);
  for (int k = 0; k < n; ++k) t->getelts()[k].data = new t_fakeelt(k + 1);
  return t;
}

// Records the context each index ran with and the order the indices ran in;
// each result is the element itself.
struct t_ctxrecorder {
  std::vector<const t_idcommon*> values;  // the operand's, in storage order
  std::vector<t_cctx*> seen;
  std::vector<int> order;
  std::atomic<int> counter{0};
  explicit t_ctxrecorder(const t_tableau* t) : seen(t->getSize(), nullptr), order(t->getSize(), -1) {
    for (int i = 0; i < t->getSize(); ++i) values.push_back(t->getid(i));
  }
  t_idcommon* operator()(t_cctx* c, t_idcommon* v, int temporary) {
    const int i = (int)(std::find(values.begin(), values.end(), v) - values.begin());
    if (i >= (int)values.size()) return nullptr;  // fails the checks below
    seen[i] = c;
    order[i] = counter++;
    return v->create_or_use(temporary != 0);
  }
};

TEST_F(TableauApply, SmallArraysAndForbiddingModesRunOnTheCallersContextInOrder) {
  const struct {
    int n, cpus;
    t_eModeNum mode;
  } cases[] = {{1, 4, NUMDBL}, {2, 4, NUMDBL}, {5, 1, NUMDBL}, {5, 4, NUMDBLINT}, {5, 4, NUMQUADINT}};
  for (const auto& c : cases) {
    t_test_gcpu cpus(c.cpus);
    ctx.setModenum(c.mode);
    t_tableau* t = fakes(c.n);
    t_ctxrecorder rec(t);
    t_tableau* r = tableau_applyall_elt_id(&ctx, t, rec, 0);
    ASSERT_NE(r, nullptr) << c.n << " " << c.cpus << " " << c.mode;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_EQ(rec.seen[i], &ctx) << c.n << " " << c.mode << " " << i;
      EXPECT_EQ(rec.order[i], i) << c.n << " " << c.mode;
    }
    EXPECT_EQ(doubles(r), doubles(t));
    EXPECT_NE(r->getid(0), t->getid(0));  // a copy: the operand is left as it was
    r->Vdelete();
    t->Vdelete();
    ctx.setModenum(NUMDBL);
  }
}

TEST_F(TableauApply, ThreeElementsOrMoreRunEachOnAPrivateContext) {
  if (zlk_test_scheduler() < 2) GTEST_SKIP() << "one worker: every element runs on the caller";
  t_test_gcpu cpus(zlk_test_scheduler());
  t_test_grain always(0);  // helpers for every split, however quick the elements
  ASSERT_TRUE(ctx.couldbeparallel());
  for (int n : {3, 17}) {
    t_tableau* t = fakes(n);
    t_ctxrecorder rec(t);
    t_tableau* r = tableau_applyall_elt_id(&ctx, t, rec, 1);
    ASSERT_EQ(r, t);  // handed over: transformed in place
    for (int i = 0; i < n; ++i) EXPECT_NE(rec.seen[i], &ctx) << i;
    std::vector<double> want;
    for (int i = 1; i <= n; ++i) want.push_back(i);
    EXPECT_EQ(doubles(r), want);
    r->Vdelete();
  }
}

// The same array whether the elements run one after the other or at once.
TEST_F(TableauApply, ParallelAndSequentialWalksAgree) {
  t_test_gcpu cpus(std::max(2, zlk_test_scheduler()));
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, 2, cree_dim_tab(0, 8, 2, cree_dim_tab(1, 7, 1, nullptr)));
  int k = 0;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) init_elt_tab_idc(t, num(0.37 * ++k - 3), e);
  t_idcommon* par = t->Vatan(&ctx, 0);
  ctx.setModenum(NUMDBLINT);
  ASSERT_FALSE(ctx.couldbeparallel());
  ctx.setModenum(NUMDBL);
  t_test_gcpu one(1);
  t_idcommon* seq = t->Vatan(&ctx, 0);
  ASSERT_NE(par, nullptr);
  ASSERT_NE(seq, nullptr);
  auto* p = static_cast<t_tableau*>(par);
  EXPECT_EQ(p->Vinf(1), 0);
  EXPECT_EQ(p->Vsup(1), 8);
  EXPECT_EQ(p->getdims()->step, 2);
  std::vector<double> want;
  for (double x : doubles(t)) want.push_back(std::atan(x));
  EXPECT_EQ(doubles(p), want);
  EXPECT_EQ(doubles(static_cast<t_tableau*>(seq)), want);
  par->Vdelete();
  seq->Vdelete();
  t->Vdelete();
}

// A string has no square root: the operation fails as a whole. A named array
// keeps its values; a handed-over one is released (the leak check sees the
// rest).
TEST_F(TableauApply, OneFailingElementFailsTheWholeOperation) {
  t_test_gcpu cpus(std::max(2, zlk_test_scheduler()));
  for (int n : {2, 5}) {
    for (int temporary : {0, 1}) {
      t_tableau* t = counting(n);
      init_elt_tab_idc(t, new t_chaine(nullptr, 0, zlk_strdup("text")), n - 2);
      t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
      EXPECT_TRUE(raises(209, [&] { r = t->Vsqrt(&ctx, temporary); })) << n << " " << temporary;
      EXPECT_EQ(r, nullptr);
      if (!temporary) {
        EXPECT_EQ(t->getid(n - 1)->Vgetdbl(), n);
        EXPECT_TRUE(t_chaine::issametype(t->getid(n - 2)));
        t->Vdelete();
      }
    }
  }
}

TEST_F(TableauApply, CoefficientListsAreFreedOnceAlsoAfterAFailure) {
  t_tableau* t = counting(4);
  auto* x = new t_variable(strdup("cx"));
  t_idcommon* r = nullptr;
  // constants take their value at power 0 and zero at any other power
  for (double p : {0., 1.}) {
    r = t->Vcoef_ext(&ctx, cree_varval(x, p, 0.), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(doubles(static_cast<t_tableau*>(r)), p == 0 ? (std::vector<double>{1, 2, 3, 4}) : std::vector<double>(4, 0.));
    r->Vdelete();
  }
  t_tableau* mixed = counting(3);
  init_elt_tab_idc(mixed, new t_chaine(nullptr, 0, zlk_strdup("text")), 1);
  EXPECT_TRUE(raises(516, [&] { r = mixed->Vcoef_ext(&ctx, cree_varval(x, 1., 0.), 0); }));
  EXPECT_EQ(r, nullptr);
  // numbers keep their values at any point; a text has none
  EXPECT_TRUE(raises(516, [&] { r = mixed->Vcoef_num(&ctx, cree_varcoef(x, 2), 0); }));
  EXPECT_EQ(r, nullptr);
  mixed->Vdelete();
  r = t->Vcoef_num(&ctx, cree_varcoef(x, 2), 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(doubles(static_cast<t_tableau*>(r)), (std::vector<double>{1, 2, 3, 4}));
  r->Vdelete();
  EXPECT_EQ(doubles(t), (std::vector<double>{1, 2, 3, 4}));
  t->Vdelete();
  x->destroy();
}

TEST_F(TableauApply, ExtremesKeepTheEarlierOfEqualValues) {
  t_tableau* t = creeinit_tab(4);
  init_elt_tab_idc(t, num(3), 0);
  init_elt_tab_idc(t, new t_constante(nullptr, 7), 1);  // exact 7 before the double 7
  init_elt_tab_idc(t, num(7), 2);
  init_elt_tab_idc(t, num(-1), 3);
  t_idcommon* m = t->Vmax(0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Visinteger());
  EXPECT_EQ(m->Vgetinteger(), 7);
  m->Vdelete();
  m = t->Vmin(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Vgetdbl(), -1.);
  m->Vdelete();
  EXPECT_EQ(doubles(t), (std::vector<double>{3, 7, 7, -1}));

  // an element without an extreme: nothing, and the best so far released
  init_elt_tab_idc(t, new t_chaine(nullptr, 0, zlk_strdup("text")), 2);
  EXPECT_TRUE(raises(209, [&] { m = t->Vmax(1); }));
  EXPECT_EQ(m, nullptr);
}

// Answers the dependence questions with its own word and counts them.
class t_fakedep : public t_idcommon {
 public:
  t_fakedep(bool answer, int* asked) : t_idcommon(nullptr, IDF_VECDBL), m_answer(answer), m_asked(asked) {}
  bool Vdependon(const t_idcommon*) const override { return ++*m_asked, m_answer; }
  bool Vdependontype(int) const override { return ++*m_asked, m_answer; }

 private:
  bool m_answer;
  int* m_asked;
};

TEST_F(TableauApply, DependenceAsksTheElementsUntilOneAnswersYes) {
  const struct {
    std::vector<bool> answers;
    bool want;
    int asked;
  } cases[] = {{{false, false, false}, false, 3}, {{false, true, false}, true, 2}, {{true, true}, true, 1}};
  for (const auto& c : cases) {
    t_tableau* t = creeinit_tab((int32_t)c.answers.size());
    int asked = 0;
    for (size_t i = 0; i < c.answers.size(); ++i) t->getelts()[i].data = new t_fakedep(c.answers[i], &asked);
    EXPECT_EQ(t->Vdependon(t), c.want);
    EXPECT_EQ(asked, c.asked);
    asked = 0;
    EXPECT_EQ(t->Vdependontype(IDF_SERIE), c.want);
    EXPECT_EQ(asked, c.asked);
    t->Vdelete();
  }
}

// Stand-ins for numerical vectors: a real one has one column, a complex one
// two; each writes line + 100 * column + its base.
class t_fakecols : public t_idcommon {
 public:
  t_fakecols(int cols, double base) : t_idcommon(nullptr, IDF_VECDBL), m_cols(cols), m_base(base) {}
  int Vwritefile_getcolmax() const override { return m_cols; }
  int Vcopytosinglecol_double(double* p, unsigned long long line, int col) const override {
    *p = m_base + 100. * col + (double)line;
    return 1;
  }

 private:
  int m_cols;
  double m_base;
};

TEST_F(TableauApply, ColumnsOfAnArrayAreThoseOfItsElementsInOrder) {
  t_tableau* t = creeinit_tab(2);
  t->getelts()[0].data = new t_fakecols(1, 1000.);
  t->getelts()[1].data = new t_fakecols(2, 2000.);
  const struct {
    int col;
    double want;  // -1: nothing written
  } cases[] = {{0, 1005.}, {1, 2005.}, {2, 2105.}, {3, -1.}};
  for (const auto& c : cases) {
    double d = -1.;
    t->Vcopytosinglecol_double(&d, 5, c.col);
    EXPECT_EQ(d, c.want) << c.col;
  }
  t->Vdelete();
}

}  // namespace
