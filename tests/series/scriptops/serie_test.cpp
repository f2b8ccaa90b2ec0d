// Series and constants as script values: descriptors, lazy conversion,
// results placed by kind, temporaries reused, and the constant operations.
#include <algorithm>
#include <thread>
#include "numbers/modes/modes.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/standin.h"
#include "scscp/om_capture.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "series/values/constante.h"
#include "series/recpoly/descript.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/poly_testing.h"
#include "series/values/serie.h"
#include "series/subst/serie_subst.h"
#include "series/trunc/troncature.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "runtime/capture.h"
#include "runtime/errors/errors.h"
#include "parallel/velta.h"

namespace {

typedef t_serie S;
typedef t_constante K;

class SerieTest : public PolyTest {
 protected:
  // Constants of any mode and complex factors of angles need every kind whole.
  SerieTest() { poly_test_allkinds(); }
  // A run-time error left set would make the next test's checks of errors lie.
  void TearDown() override {
    EXPECT_EQ(zlk_errorflag(), 0);
    zlk_seterrorflag(0);
  }
  // The dense representation, for what runs in the dense mode.
  static void dense_kind() {
    polp_test_tables();
  }
  coef one_plus_x() { return make({{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 1}}); }
  coef x_times_one_plus_y() { return make({{{1, 0, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 1}}); }
  static std::vector<t_variable*> vars_of(const list_variable* l) {
    std::vector<t_variable*> v;
    for (; l; l = l->next) v.push_back(l->variable);
    return v;
  }
};

TEST_F(SerieTest, DescriptorListsVariablesOnceInOrderAndCountsTerms) {
  // (1+x+y+z)^3 in pieces: every variable is met on many levels.
  coef c = make({{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{0, 1, 1, 0, 0}, 3}, {{2, 0, 1, 0, 0}, 4}});
  S* s = new S("s", c, 1, 1);
  const t_descript* d = s->getdescripteur();
  EXPECT_EQ(vars_of(d->getlistvar_const()), (std::vector<t_variable*>{x, y, z}));
  EXPECT_EQ(d->getsize(), 4);
  EXPECT_EQ(coef2poly(s->getcoef()).gettotalterm(), 4u);
  EXPECT_EQ(s->getvar(0), x);
  EXPECT_EQ(s->getvar(1), x);
  EXPECT_EQ(s->getvar(3), z);
  EXPECT_EQ(s->getvar(4), nullptr);
  EXPECT_TRUE(s->dependon(y));
  EXPECT_FALSE(s->dependon(t));
  EXPECT_EQ(s->Vsize(0, 0), 4);
  EXPECT_TRUE(raises(22, [&] { EXPECT_EQ(s->Vsize(1, 0), -1); }));
  s->Vdelete();
  // a number has no variable and one term, zero none
  S* n = new S(nullptr, dbl(2.5), 1, 1);
  EXPECT_EQ(n->getcountvar(), 0);
  EXPECT_EQ(n->getdescripteur()->getsize(), 1);
  n->Vdelete();
  S* z0 = new S(nullptr, coef_zero(), 1, 1);
  EXPECT_EQ(z0->getdescripteur()->getsize(), 0);
  z0->Vdelete();
}

// A series nested one level per variable, times a sum with its last variable:
// the walk meets that variable at every level, each time far down the list
// from where it stands, and lists it once as every other.
TEST_F(SerieTest, DescriptorOfDeepSeriesListsItsFarVariablesOnce) {
  for (int k = 0; k < 25; ++k) vars.emplace_back(new t_variable(("w" + std::to_string(k)).c_str()));
  const int n = nvar();
  for (const int last : {n - 1, n / 2}) {
    t_terms m;
    for (int i = 0; i < n; ++i)
      for (const int j : {0, last}) {
        std::vector<int> e((size_t)n, 0);
        ++e[(size_t)i];
        ++e[(size_t)j];
        m[e] += 1;
      }
    S* s = new S(nullptr, make(m), 1, 1);
    std::vector<t_variable*> all;
    for (auto& v : vars) all.push_back(v.get());
    EXPECT_EQ(vars_of(s->getdescripteur()->getlistvar_const()), all) << last;
    EXPECT_EQ(s->getdescripteur()->getsize(), (int32_t)m.size()) << last;
    s->Vdelete();
  }
}

TEST_F(SerieTest, SummaryLine) {
  S* s = new S("s", x_times_one_plus_y(), 1, 1);
  char* text = nullptr;
  s->getdescripteur()->stat(text, s->getName());
  EXPECT_STREQ(text, "s (x, y)");
  free(text);
  S* e = new S("e");
  e->getdescripteur()->stat(text, e->getName());
  EXPECT_STREQ(text, "e ()");
  free(text);
  s->Vdelete();
  e->Vdelete();
}

TEST_F(SerieTest, ParallelWalkEqualsSequentialWalk) {
  std::mt19937 g(3);
  // The walk may go parallel below a count already made (more than 10000
  // terms), or when the first two levels hold many nodes (3000 terms in two
  // variables, or in one: then once it has walked as many, and only when two
  // terms a worker are left); it stays on the caller, and posts nothing, for a
  // small series, for one whose first two levels are small (five variables of
  // degree 8 or 12), and for one of two variables whose last few terms are
  // left once it has walked 1024 nodes (40 terms of about 28). Four workers
  // take jobs. A series of twelve variables has them far down the list from its
  // lower levels.
  const struct {
    int n, nv, dmax;
    int32_t start;
    bool shared;
  } cases[] = {{300, 5, 6, 10001, true}, {300, 5, 6, 0, false},    {3000, 2, 80, 0, true},
               {3000, 1, 4000, 0, true}, {4000, 5, 8, 0, false},   {20000, 5, 12, 0, false},
               {40, 2, 9, 0, false},     {800, 1, 4000, 0, false}, {3000, 12, 2, 10001, true},
               {1100, 2, 39, 0, false}};
  for (int k = 0; k < 7; ++k) vars.emplace_back(new t_variable(("w" + std::to_string(k)).c_str()));
  std::vector<t_variable*> all;
  for (auto& v : vars) all.push_back(v.get());
  t_test_workers four(4);
  const bool workers = ctx.couldbeparallel() && VELTA_getmaxavailablecpu() > 1;
  for (const auto& k : cases) {
    coef c = make(random_terms(g, k.n, k.nv, 0, k.dmax));
    for (int parallel : {0, 1}) {
      list_variable* l = nullptr;
      list_variable* h = nullptr;
      int32_t count = k.start;
      const long posted = VELTA_postedtasks();
      polynome_creedescript(&ctx, &c, &l, &h, &count, parallel);
      EXPECT_EQ(VELTA_postedtasks() > posted, parallel && k.shared && workers) << k.n << " " << k.nv;
      EXPECT_EQ(count - k.start, (int32_t)terms(c).size()) << k.n << " " << parallel;
      EXPECT_EQ(vars_of(l), std::vector<t_variable*>(all.begin(), all.begin() + k.nv)) << k.n << " " << parallel;
      EXPECT_EQ(coef2poly(c).gettotalterm(), terms(c).size()) << k.n << " " << parallel;
      list_var_delete(l);
    }
    annulcoef(&c);
  }
}

TEST_F(SerieTest, ConcurrentInsertionsKeepOneAscendingList) {
  list_variable* head = nullptr;
  std::vector<std::thread> th;
  for (int k = 0; k < 4; ++k)
    th.emplace_back([&, k] {
      t_cctx::setLocalCctx(&ctx);
      std::vector<t_variable*> order = {x, y, z, t, u};
      std::mt19937 g(k);
      for (int round = 0; round < 200; ++round) {
        std::shuffle(order.begin(), order.end(), g);
        for (t_variable* v : order) descript_insertvar(ctx, &head, v);
      }
    });
  for (auto& h : th) h.join();
  EXPECT_EQ(vars_of(head), (std::vector<t_variable*>{x, y, z, t, u}));
  list_var_delete(head);
}

// A series read from a file gets its descriptor from the variables the file
// used, in the file's order: the list holds each once, in the context's order,
// as inserting them one at a time would make it.
TEST_F(SerieTest, DescriptorFromAListOfVariablesEqualsOneInsertionEach) {
  std::mt19937 g(11);
  const std::vector<t_variable*> all = {x, y, z, t, u};
  for (int round = 0; round < 50; ++round) {
    std::vector<t_variable*> vars;
    for (int k = (int)(g() % 9); k > 0; --k) vars.push_back(all[g() % all.size()]);
    list_variable* head = nullptr;
    for (t_variable* v : vars) descript_insertvar(ctx, &head, v);
    S* s = new S(nullptr, one_plus_x(), vars, 2);
    EXPECT_EQ(vars_of(s->getdescripteur()->getlistvar_const()), vars_of(head)) << round;
    EXPECT_EQ(s->getdescripteur()->getsize(), 2);
    s->Vdelete();
    list_var_delete(head);
  }
}

TEST_F(SerieTest, RecordedDoubleModeIsAcceptedByRationalModesOnly) {
  struct row {
    t_eModeNum recorded, current;
    bool ok;
  } rows[] = {{NUMDBL, NUMRAT, true},  {NUMDBL, NUMRATMP, true}, {NUMRAT, NUMDBL, false},
              {NUMDBL, NUMDBL, true},  {NUMDBL, NUMFPMP, false}, {NUMRATMP, NUMRAT, false}};
  for (auto& r : rows) {
    ctx.setModenum(r.recorded);
    t_descript d;
    ctx.setModenum(r.current);
    EXPECT_EQ(d.ismodenum(&ctx), r.ok) << r.recorded << " " << r.current;
    K k(nullptr);
    ctx.setModenum(r.recorded);
    k.updatedescripteur(&ctx);
    ctx.setModenum(r.current);
    EXPECT_EQ(k.getdescripteur_ismodenum(&ctx), r.ok);
  }
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieTest, ReadingLendsTheSeriesUntilItsOrderChanges) {
  S* s = new S("s", one_plus_x(), 1, 1);
  absrun_enum tag;
  EXPECT_EQ(s->Vgetvalue(&ctx, tag), s);
  EXPECT_EQ(tag, s->Vgetconsttypeenum());
  s->Vchgodval(ctx.getpOrder());
  t_idcommon* v = s->Vgetvalue(&ctx, tag);
  ASSERT_NE(v, s);
  EXPECT_EQ(tag, v->Vgettypeenum());
  EXPECT_EQ(v->getName(), nullptr);
  EXPECT_TRUE(idcoef_equal(static_cast<S*>(v)->getcoef(), s->getcoef()));
  v->Vdelete();
  // brought up to date in place, it is lent again
  EXPECT_EQ(s->Vupdatevalue(&ctx, false), s);
  EXPECT_EQ(s->Vgetvalue(&ctx, tag), s);
  s->Vdelete();
}

TEST_F(SerieTest, CollapsedSeriesContinuesAsConstantOfTheSameName) {
  static const char name[] = "s";
  S* s = new S(name, one_plus_x(), 1, 1);
  // s = s - (1+x): the named left operand is read, the temporary right one taken
  S* r = new S(nullptr, one_plus_x(), 1, 1);
  t_idcommon* d = idcoef_2op<idcoefsub<S, S>>(&ctx, s, 0, r, 1);
  EXPECT_EQ(d->getFlag(), IDF_CONSTANTE);
  EXPECT_EQ(d->getName(), nullptr);
  d->Vdelete();
  // a value that became a number: same name, type CONST, the series gone
  coef zero = coef_zero();
  s->resetandset(&ctx, zero);
  t_idcommon* k = s->convertid();
  EXPECT_EQ(k->getFlag(), IDF_CONSTANTE);
  EXPECT_STREQ(k->Vgettypename(), "CONST");
  EXPECT_EQ(k->getName(), name);
  k->Vdelete();
}

// The operations run in the context they are given, not in the one the calling
// thread happens to hold: here only the given one truncates x at degree 1.
TEST_F(SerieTest, OperationsRunInTheGivenContext) {
  troncature g;
  cretronc_adr(&g, 1, x);
  ctx.setTronc(&g);
  t_cctx other;
  t_cctx::setLocalCctx(&other);
  struct Case {
    const char* what;
    t_idcommon* (*op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
    t_terms expected;
  } cases[] = {
      {"(1+x)*(1+x)", idcoef_2op<idcoefmul<S, S>>, {{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}}},
      {"(1+x)^2", idcoef_2op<idcoefpow<S, K>>, {{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{2, 0, 0, 0, 0}, 1}}},
  };
  // the product truncates; a power is not a product of the front door and
  // keeps its degree-2 term
  for (const Case& c : cases) {
    S* a = new S(nullptr, one_plus_x(), 1, 1);
    t_idcommon* b = c.op == cases[0].op ? static_cast<t_idcommon*>(new S(nullptr, one_plus_x(), 1, 1))
                                        : new K(nullptr, dbl(2));
    t_idcommon* r = c.op(&ctx, a, 1, b, 1);
    ASSERT_EQ(r->getFlag(), IDF_SERIE) << c.what;
    EXPECT_EQ(terms(static_cast<S*>(r)->getcoef()), c.expected) << c.what;
    r->Vdelete();
  }
  t_cctx::setLocalCctx(&ctx);
  ctx.setTronc(nullptr);
  deltronc(&g);
}

// A context's cached constants are numbers of its own numeric mode, whichever
// context the calling thread holds when they are first asked for.
TEST_F(SerieTest, ConstantsFollowTheirOwnContextsMode) {
  t_cctx other;
  other.setModenum(NUMRATMP);
  t_cctx::setLocalCctx(&other);
  coef want_one = coef_creenum_init(1);
  coef want_neg1 = coef_creenum_init(-1);
  t_cctx::setLocalCctx(&ctx);
  ASSERT_EQ(zlk_errorflag(), 0);  // the other mode's numbers were made
  ASSERT_NE(ctx.getModenum(), NUMRATMP);
  coef here = coef_creenum_init(1);
  // each mode makes its own kind
  EXPECT_EQ(want_one.flag, coefkind_modekind(NUMRATMP));
  EXPECT_EQ(here.flag, coefkind_modekind(ctx.getModenum()));
  ASSERT_NE(here.flag, want_one.flag);
  EXPECT_EQ(coef_rec(want_one).coef2ll(&want_one), 1);
  EXPECT_EQ(coef_rec(want_neg1).coef2ll(&want_neg1), -1);
  EXPECT_EQ(other.get1()->flag, want_one.flag);
  EXPECT_TRUE(egal_t_coef(*other.get1(), want_one));
  EXPECT_EQ(other.getneg1()->flag, want_neg1.flag);
  EXPECT_TRUE(egal_t_coef(*other.getneg1(), want_neg1));
  EXPECT_EQ(ctx.get1()->flag, here.flag);
  for (coef* c : {&want_one, &want_neg1, &here}) annulcoef(c);
}

TEST_F(SerieTest, TemporariesAreReusedOrDeleted) {
  // two temporary series, series result: the left one is reused
  S* a = new S("a", one_plus_x(), 1, 1);
  S* b = new S(nullptr, x_times_one_plus_y(), 1, 1);
  t_idcommon* r = idcoef_2op<idcoefadd<S, S>>(&ctx, a, 1, b, 1);
  EXPECT_EQ(r, a);
  EXPECT_EQ(r->getName(), nullptr);
  EXPECT_EQ(terms(a->getcoef()),
            (t_terms{{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{1, 1, 0, 0, 0}, 1}}));
  EXPECT_EQ(vars_of(a->getdescripteur()->getlistvar_const()), (std::vector<t_variable*>{x, y}));
  // named left, temporary right of the result's class: the right one is reused
  S* n = new S("n", one_plus_x(), 1, 1);
  S* c = new S(nullptr, one_plus_x(), 1, 1);
  r = idcoef_2op<idcoefmul<S, S>>(&ctx, n, 0, c, 1);
  EXPECT_EQ(r, c);
  EXPECT_EQ(terms(n->getcoef()), (t_terms{{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 1}}));
  r->Vdelete();
  // x - x of two temporaries: a new constant zero, both series deleted
  r = idcoef_2op<idcoefsub<S, S>>(&ctx, new S(nullptr, one_plus_x(), 1, 1), 1, new S(nullptr, one_plus_x(), 1, 1), 1);
  EXPECT_EQ(r->getFlag(), IDF_CONSTANTE);
  EXPECT_TRUE(zlk_iszero(static_cast<K*>(r)->getcoef()));
  r->Vdelete();
  // named operands are left alone by subtraction and powers
  K* two = new K("two", dbl(2));
  r = idcoef_2op<idcoefpow<S, K>>(&ctx, n, 0, two, 0);
  EXPECT_EQ(terms(static_cast<S*>(r)->getcoef()),
            (t_terms{{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{2, 0, 0, 0, 0}, 1}}));
  r->Vdelete();
  r = idcoef_2op<idcoefsub<S, S>>(&ctx, n, 0, a, 0);
  EXPECT_EQ(terms(n->getcoef()), (t_terms{{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 1}}));
  EXPECT_EQ(dblof(two->getcoef()), 2.0);
  r->Vdelete();
  n->Vdelete();
  a->Vdelete();
  two->Vdelete();
}

TEST_F(SerieTest, NintOfASeriesIsRefused) {
  S* s = new S(nullptr, one_plus_x(), 1, 1);
  t_idcommon* r = s;
  EXPECT_TRUE(raises(209, [&] { r = s->Vnint(&ctx, 1); }));
  EXPECT_EQ(r, nullptr);
}

TEST_F(SerieTest, SubstitutedSeriesMustBeAVariable) {
  const std::vector<int> e0 = {0, 0, 0, 0, 0}, ex = {1, 0, 0, 0, 0}, ey = {0, 1, 0, 0, 0}, ex2 = {2, 0, 0, 0, 0};
  struct {
    t_terms m;
    t_variable* v;
  } cases[] = {
      {{{ex, 1}}, x}, {{{ey, 1}}, y}, {{{ex, 2}}, nullptr}, {{{ex2, 1}}, nullptr},
      {{{ex, 1}, {ey, 1}}, nullptr}, {{{ex, 1}, {e0, 1}}, nullptr},
  };
  dense_kind();
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    for (auto& c : cases) {
      S s(nullptr, make(c.m), 0, 1);
      EXPECT_EQ(s.check_monomial_x1(&ctx), c.v) << mode;
    }
  }
  ctx.setMode(2);
  // for 2x: 637 with the name of the series worked on, 672 without one
  S named("s", one_plus_x(), 1, 1), unnamed(nullptr, one_plus_x(), 1, 1), twox(nullptr, make({{ex, 2}}), 1, 1);
  K k(nullptr, dbl(3));
  t_idcommon* r = &k;
  EXPECT_TRUE(raises(637, [&] { r = named.Vsubst(&ctx, &twox, &k); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(raises(672, [&] { r = unnamed.Vsubst(&ctx, &twox, &k); }));
  EXPECT_EQ(r, nullptr);
  named.setName(nullptr);
  // anything else stands for no variable: 542, nothing made
  EXPECT_TRUE(raises(542, [&] { r = unnamed.Vsubst(&ctx, &k, &k); }));
  EXPECT_EQ(r, nullptr);
}

TEST_F(SerieTest, SubstitutionOfAVariable) {
  dense_kind();
  typedef std::vector<int> E;
  const E e0 = {0, 0, 0, 0, 0};
  auto X = [](std::vector<std::pair<int, double>> ts, int var = 0) {
    t_terms m;
    for (auto [d, v] : ts) {
      E e(5, 0);
      e[var] = d;
      m[e] = v;
    }
    return m;
  };
  const t_terms sq = X({{0, 1}, {1, 2}, {2, 1}});  // (1 + x)^2
  K two(nullptr, dbl(2));
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    S s(nullptr, make(sq), 0, 1), oney(nullptr, make(X({{0, 1}, {1, 1}}, 1)), 0, 1);
    S justx(nullptr, make(X({{1, 1}})), 0, 1);
    S mixed(nullptr, make({{E{1, 1, 0, 0, 0}, 1}, {E{-1, 0, 0, 0, 0}, 1}, {E{1, 0, 0, 0, 0}, 1}}), 0, 1);  // xy + 1/x + x
    struct {
      const S* in;
      const t_idcommon* x;
      const t_idcommon* e;
      t_terms want;
    } cases[] = {
        {&s, x, &two, X({{0, 9}})},
        {&s, &justx, &two, X({{0, 9}})},  // a series equal to x is x
        {&s, x, y, X({{0, 1}, {1, 2}, {2, 1}}, 1)},
        {&s, x, &oney, X({{0, 4}, {1, 4}, {2, 1}}, 1)},
        {&s, z, &two, sq},  // absent: unchanged
        {&mixed, x, &two, {{E{0, 1, 0, 0, 0}, 2}, {e0, 2.5}}},
        {&mixed, y, &two, {{E{-1, 0, 0, 0, 0}, 1}, {E{1, 0, 0, 0, 0}, 3}}},
    };
    for (auto& c : cases) {
      t_idcommon* r = nullptr;
      EXPECT_TRUE(quiet([&] { r = const_cast<S*>(c.in)->Vsubst(&ctx, c.x, c.e); })) << mode;
      ASSERT_NE(r, nullptr);
      coef v = copycoef(static_cast<t_idcoef*>(r)->getcoef());
      pleintocreu(&v, 0);
      EXPECT_EQ(terms(v), c.want) << mode;
      annulcoef(&v);
      r->Vdelete();
    }
    coef kept = copycoef(s.getcoef());  // the series substituted in is unchanged
    pleintocreu(&kept, 0);
    EXPECT_EQ(terms(kept), sq);
    annulcoef(&kept);
  }
  ctx.setMode(2);
}

// x^k becomes y^q x^r (q = k / a truncated toward zero), then y takes the
// value; both representations, x inner and outer to the other variables.
TEST_F(SerieTest, SubstitutionOfAPower) {
  dense_kind();
  typedef std::vector<int> E;
  auto xe = [](int kx, int ky = 0, int kz = 0) { return E{kx, ky, kz, 0, 0}; };
  const t_terms p = {{xe(5), 1}, {xe(2), 1}, {xe(1), 1}};        // x^5 + x^2 + x
  const t_terms inv = {{xe(-3), 1}, {xe(0), 1}};                 // x^-3 + 1
  const t_terms mixed = {{xe(1, 0, 1), 1}, {xe(3, 0, 2), 1}};    // xz + x^3 z^2
  struct {
    const char* what;
    const t_terms& in;
    int a;
    char keep;
    t_terms want;  // with x^a written y
  } rows[] = {
      {"odd and even powers", p, 2, 0, {{xe(1, 2), 1}, {xe(0, 1), 1}, {xe(1), 1}}},
      {"below the power, kept", inv, 2, 1, inv},
      {"negative powers split", inv, 2, 0, {{xe(-1, -1), 1}, {xe(0), 1}}},
      {"negative divisor", p, -2, 0, {{xe(1, -2), 1}, {xe(0, -1), 1}, {xe(1), 1}}},
      {"other variables", mixed, 2, 0, {{xe(1, 0, 1), 1}, {xe(1, 1, 2), 1}}},
  };
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    for (auto& r : rows) {
      coef in = make(r.in);
      if (mode == 3) creutoplein(&in, 0);
      ASSERT_EQ(in.flag, mode == 3 ? BH_POLP : BH_POLY);
      coef out = coef_zero();
      EXPECT_TRUE(quiet([&] { out = coef_rec(in).substpowser(&ctx, &in, x, r.a, y, r.keep); })) << r.what;
      pleintocreu(&out, 0);
      EXPECT_EQ(terms(out), r.want) << r.what << ", mode " << mode;
      annulcoef(&out);
      annulcoef(&in);
    }
    // at the script level y is a fresh variable replaced by the value
    S s(nullptr, make(p), 0, 1), onez(nullptr, make({{xe(0), 1}, {xe(0, 0, 1), 1}}), 0, 1);
    const int32_t nvar = ctx.getVariableCount();
    t_idcommon* r = nullptr;
    EXPECT_TRUE(quiet([&] { r = s.Vsubstpow(&ctx, x, 2, &onez, 0); }));
    ASSERT_NE(r, nullptr);
    coef v = copycoef(static_cast<t_idcoef*>(r)->getcoef());
    pleintocreu(&v, 0);
    // x(1+z)^2 + (1+z) + x
    EXPECT_EQ(terms(v), (t_terms{{xe(1), 2}, {xe(1, 0, 1), 2}, {xe(1, 0, 2), 1}, {xe(0), 1}, {xe(0, 0, 1), 1}}))
        << mode;
    EXPECT_EQ(ctx.getVariableCount(), nvar) << "the fresh variable is gone";
    annulcoef(&v);
    r->Vdelete();
  }
  ctx.setMode(2);
  // zero for a power that occurs with a negative exponent: 681 and zero
  S neg(nullptr, make(inv), 0, 1), plain(nullptr, make(p), 0, 1), twox(nullptr, make({{xe(1), 2}}), 0, 1);
  K zero(nullptr, coef_zero()), three(nullptr, dbl(3));
  t_idcommon* r = nullptr;
  EXPECT_TRUE(raises(681, [&] { r = neg.Vsubstpow(&ctx, x, 2, &zero, 0); }));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(zlk_iszero(static_cast<t_idcoef*>(r)->getcoef()));
  r->Vdelete();
  // kept below the power, nothing negative is replaced
  EXPECT_TRUE(quiet([&] { r = neg.Vsubstpow(&ctx, x, 2, &zero, 1); }));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(terms(static_cast<t_idcoef*>(r)->getcoef()), inv);
  r->Vdelete();
  // the exponents cannot be split by 0
  EXPECT_TRUE(raises(302, [&] { r = plain.Vsubstpow(&ctx, x, 0, &three, 0); }));
  EXPECT_EQ(r, nullptr);
  // 2x is no variable, and a number holds none: copies
  for (t_idcoef* in : {static_cast<t_idcoef*>(&plain), static_cast<t_idcoef*>(&three)}) {
    const t_idcommon* what = in == &plain ? static_cast<const t_idcommon*>(&twox) : x;
    EXPECT_TRUE(quiet([&] { r = in->Vsubstpow(&ctx, what, 2, &three, 0); }));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(terms(static_cast<t_idcoef*>(r)->getcoef()), terms(in->getcoef()));
    r->Vdelete();
  }
}

// Several variables at once; a value holding one of them makes the
// substitutions run one after the other.
TEST_F(SerieTest, SubstitutionOfSeveralVariables) {
  dense_kind();
  typedef std::vector<int> E;
  auto e = [](int a, int b = 0, int c = 0) { return E{a, b, c, 0, 0}; };
  K two(nullptr, dbl(2)), three(nullptr, dbl(3));
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    S oney(nullptr, make({{e(0), 1}, {e(0, 1), 1}}), 0, 1);
    struct {
      const char* what;
      t_terms in;
      std::vector<t_variable*> X;
      std::vector<const t_idcommon*> V;
      t_terms want;
    } rows[] = {
        // x := y gives 3y, then y := x gives 3x
        {"one after the other", {{e(1), 1}, {e(0, 1), 2}}, {x, y}, {y, x}, {{e(1), 3}}},
        {"at once", {{e(1, 1), 1}}, {x, y}, {&two, &three}, {{e(0), 6}}},
        {"a series value", {{e(0, 0, 1), 1}, {e(2, 0, 1), 1}}, {x}, {&oney},
         {{e(0, 0, 1), 2}, {e(0, 1, 1), 2}, {e(0, 2, 1), 1}}},
    };
    for (auto& r : rows)
      for (bool inplace : {false, true}) {
        S src(nullptr, make(r.in), 0, 1), dst(nullptr);
        S* out = inplace ? &src : &dst;
        EXPECT_TRUE(quiet([&] { substser_values(&ctx, out, &src, r.X, r.V); })) << r.what;
        coef v = copycoef(out->getcoef());
        pleintocreu(&v, 0);
        EXPECT_EQ(terms(v), r.want) << r.what << ", mode " << mode << (inplace ? ", in place" : "");
        annulcoef(&v);
      }
  }
  ctx.setMode(2);
  S src(nullptr, one_plus_x(), 0, 1), dst(nullptr, one_plus_x(), 0, 1);
  EXPECT_TRUE(raises(114, [&] { substser_values(&ctx, &dst, &src, {x, y}, {&two}); }));
  EXPECT_TRUE(zlk_iszero(dst.getcoef()));
}

// The derivative by a variable in both representations; a variable standing
// for an exponential of x makes the derivative by x a chain rule not built.
TEST_F(SerieTest, Derivation) {
  dense_kind();
  typedef std::vector<int> E;
  auto e = [](int a, int b = 0, int c = 0) { return E{a, b, c, 0, 0}; };
  const t_terms p = {{e(3, 1), 2}, {e(-2), 1}, {e(0, 2, 1), 5}, {e(1), 4}};  // 2x^3y + x^-2 + 5y^2z + 4x
  struct {
    t_variable* v;
    t_terms want;
  } rows[] = {
      {x, {{e(2, 1), 6}, {e(-3), -2}, {e(0), 4}}},
      {y, {{e(3), 2}, {e(0, 1, 1), 10}}},
      {z, {{e(0, 2), 5}}},
      {t, {}},
  };
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    for (auto& r : rows)
      for (int temporary : {0, 1}) {
        coef c = make(p);
        if (mode == 3) creutoplein(&c, 0);
        S* s = new S(nullptr, c, 0, 1);
        ASSERT_EQ(s->getcoef().flag, mode == 3 ? BH_POLP : BH_POLY);
        t_idcommon* d = nullptr;
        EXPECT_TRUE(quiet([&] { d = s->Vderiv(&ctx, r.v, temporary); }));
        ASSERT_NE(d, nullptr);
        coef v = copycoef(static_cast<t_idcoef*>(d)->getcoef());
        pleintocreu(&v, 0);
        EXPECT_EQ(terms(v), r.want) << r.v->getName() << ", mode " << mode;
        annulcoef(&v);
        if (!temporary) {
          coef kept = copycoef(s->getcoef());  // a named operand is unchanged
          pleintocreu(&kept, 0);
          EXPECT_EQ(terms(kept), p);
          annulcoef(&kept);
          s->Vdelete();
        }
        d->Vdelete();
      }
  }
  ctx.setMode(2);
  // u = exp(i*(0*x + 0)) depends on x with a zero factor: its terms vanish
  u->setdepang(x, coef_zero(), coef_zero());
  S* s = new S(nullptr, make({{{0, 0, 0, 0, 1}, 1}, {e(1), 1}}), 0, 1);
  t_idcommon* d = s->Vderiv(&ctx, x, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(terms(static_cast<t_idcoef*>(d)->getcoef()), (t_terms{{e(0), 1}}));
  d->Vdelete();
  s->Vdelete();
}

// A number holds no variable: every substitution gives it back.
TEST_F(SerieTest, ConstantsComeBackFromSubstitutions) {
  K k(nullptr, dbl(2.5));
  couple pair{x, nullptr, y, nullptr, nullptr};
  t_idcommon* got[] = {k.Vsubst(&ctx, x, y), k.Vsubstpow(&ctx, x, 2, y, 0), k.Vsubstvar(&ctx, &pair, 0),
                       k.Vreverse(&ctx, y)};
  for (t_idcommon* r : got) {
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->getFlag(), IDF_CONSTANTE);
    EXPECT_NE(r, &k);
    EXPECT_EQ(static_cast<K*>(r)->Vgetdbl(), 2.5);
    r->Vdelete();
  }
  // a temporary is the result itself
  K* tmp = new K(nullptr, dbl(4));
  EXPECT_EQ(tmp->Vsubstvar(&ctx, &pair, 1), tmp);
  tmp->Vdelete();
}

TEST_F(SerieTest, RootsAndSolveWantOneEquationInOneVariable) {
  const std::vector<int> ex = {1, 0, 0, 0, 0}, ey = {0, 1, 0, 0, 0}, e0 = {0, 0, 0, 0, 0};
  S inx(nullptr, make({{ex, 1}, {e0, -2}}), 1, 1), inxy(nullptr, make({{ex, 1}, {ey, 1}}), 1, 1);
  S negative(nullptr, make({{{-1, 0, 0, 0, 0}, 1}, {e0, -2}}), 1, 1);
  couple cy{y, nullptr, nullptr, nullptr, nullptr};
  couple cx2{y, nullptr, nullptr, nullptr, nullptr}, cx{x, nullptr, nullptr, nullptr, &cx2};
  couple justx{x, nullptr, nullptr, nullptr, nullptr};
  struct {
    const S* s;
    const couple* vars;
    int err;
  } cases[] = {{&inx, &cy, 657}, {&inx, &cx, 656}, {&inxy, &justx, 655}, {&negative, &justx, 571}};
  for (auto& c : cases) {
    t_idcommon *r1 = &inx, *r2 = &inx, *r3 = &inx, *r = &inx;
    EXPECT_TRUE(raises(c.err, [&] { r = c.s->Vsolve_numeric(&ctx, false, 10, r1, r2, r3, c.vars); })) << c.err;
    EXPECT_TRUE(r == nullptr && r1 == nullptr && r2 == nullptr && r3 == nullptr) << c.err;
    r = &inx;
    EXPECT_TRUE(raises(c.err, [&] { r = c.s->Vsolve_interval(&ctx, false, r1, 1e-10, c.vars); })) << c.err;
    EXPECT_TRUE(r == nullptr && r1 == nullptr) << c.err;
  }
  t_idcommon *r1, *r2, *r3, *r = &inx;
  EXPECT_TRUE(raises(570, [&] { r = inxy.Vroots_numeric(&ctx, false, 10, r1, r2, r3); }));
  EXPECT_EQ(r, nullptr);
}

TEST_F(SerieTest, EuclideanDivisionEntries) {
  const std::vector<int> e0 = {0, 0, 0, 0, 0}, ex = {1, 0, 0, 0, 0}, ex2 = {2, 0, 0, 0, 0}, ex3 = {3, 0, 0, 0, 0};
  auto value = [&](t_idcommon* o) { return terms(static_cast<t_idcoef*>(o)->getcoef()); };
  S s("s", make({{e0, 1}, {ex, 2}, {ex2, 1}}), 1, 1);
  K two(nullptr, dbl(2)), zero(nullptr, coef_zero());
  t_idcommon *q = nullptr, *r = nullptr;
  // by a constant: (s/2, 0), s untouched
  EXPECT_TRUE(t_serie_div_euclid_cste(&ctx, &s, &two, nullptr, q, r));
  EXPECT_EQ(value(q), (t_terms{{e0, 0.5}, {ex, 1}, {ex2, 0.5}}));
  EXPECT_EQ(r->getFlag(), IDF_CONSTANTE);
  EXPECT_TRUE(zlk_iszero(static_cast<K*>(r)->getcoef()));
  EXPECT_EQ(value(&s), (t_terms{{e0, 1}, {ex, 2}, {ex2, 1}}));
  q->Vdelete(), r->Vdelete();
  // by zero: error 302, both zero
  EXPECT_TRUE(raises(302, [&] { t_serie_div_euclid_cste(&ctx, &s, &zero, nullptr, q, r); }));
  EXPECT_TRUE(zlk_iszero(static_cast<t_idcoef*>(q)->getcoef()) && zlk_iszero(static_cast<t_idcoef*>(r)->getcoef()));
  q->Vdelete(), r->Vdelete();
  // a constant by a series: (0, the constant)
  EXPECT_TRUE(t_cste_div_euclid_serie(&ctx, &two, &s, nullptr, q, r));
  EXPECT_TRUE(zlk_iszero(static_cast<t_idcoef*>(q)->getcoef()));
  EXPECT_EQ(value(r), (t_terms{{e0, 2}}));
  q->Vdelete(), r->Vdelete();
  // x^3 + 1 by x + 1: (x^2 - x + 1, 0)
  S a(nullptr, make({{ex3, 1}, {e0, 1}}), 1, 1), b(nullptr, make({{ex, 1}, {e0, 1}}), 1, 1);
  EXPECT_TRUE(t_serie_div_euclid_serie(&ctx, &a, &b, nullptr, q, r));
  EXPECT_EQ(value(q), (t_terms{{ex2, 1}, {ex, -1}, {e0, 1}}));
  EXPECT_TRUE(zlk_iszero(static_cast<t_idcoef*>(r)->getcoef()));
  q->Vdelete(), r->Vdelete();
  s.setName(nullptr);
}

TEST_F(SerieTest, GcdOfSeriesNeedsIntegerCoefficients) {
  dense_kind();
  S a("a", make({{{1, 0, 0, 0, 0}, 0.5}, {{0, 0, 0, 0, 0}, 1}}), 1, 1), b(nullptr, one_plus_x(), 1, 1);
  t_idcommon* r = &a;
  EXPECT_TRUE(raises(668, [&] { r = serie_gcd_serie(&ctx, &a, 0, &b, 0); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(terms(a.getcoef()), (t_terms{{{1, 0, 0, 0, 0}, 0.5}, {{0, 0, 0, 0, 0}, 1}}));
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
  a.setName(nullptr);
}

TEST_F(SerieTest, ConstantLogicCountsOnlyOne) {
  struct row {
    double a, b;
    bool andv, orv;
  } rows[] = {{2, 2, false, false}, {1, 0, false, true}, {2, 0, false, false}, {1, 1, true, true}, {0, 1, false, true}};
  for (auto& r : rows) {
    K a(nullptr, dbl(r.a)), b(nullptr, dbl(r.b));
    EXPECT_EQ(zlk_id_cmpand(&a, &b), r.andv) << r.a << " " << r.b;
    EXPECT_EQ(zlk_id_cmpor(&a, &b), r.orv) << r.a << " " << r.b;
  }
}

TEST_F(SerieTest, Factorial) {
  K five(nullptr, dbl(5));
  t_idcommon* r = five.Vfac(&ctx, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(dblof(static_cast<K*>(r)->getcoef()), 120.0);
  r->Vdelete();
  struct row {
    double v;
    int err;
  } rows[] = {{-1, 481}, {2.5, 3}};
  for (auto& w : rows) {
    K* k = new K(nullptr, dbl(w.v));
    t_idcommon* res = k;
    EXPECT_TRUE(raises(w.err, [&] { res = k->Vfac(&ctx, 1); })) << w.v;
    EXPECT_EQ(res, nullptr);
  }
}

TEST_F(SerieTest, ZeroConstantExports) {
  K c("c");
  struct row {
    int (K::*f)(t_cctx*, FILE*) const;
    const char* text;
  } rows[] = {{&K::Vexport_texfile, "$$c = 0$$\n"}, {&K::Vexport_fortranfile, "       c = 0\n"}, {&K::Vexport_cfile, "   c = 0;\n"}};
  for (auto& r : rows) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    EXPECT_TRUE((c.*r.f)(&ctx, f));
    fclose(f);
    EXPECT_EQ(std::string(buf, len), r.text);
    free(buf);
  }
}

// s += a*b step by step equals the plain sum of products; temporaries are
// consumed, named operands untouched, the descriptor completed at the end.
TEST_F(SerieTest, AccumulationEqualsTheSumOfProducts) {
  std::mt19937 g(11);
  std::uniform_int_distribution<int> e(0, 2);
  std::uniform_int_distribution<int> v(-4, 4);  // exact in any summation order
  auto rnd = [&] {
    t_terms m;
    for (int k = 0; k < 4; ++k) m[{e(g), e(g), e(g), 0, 0}] = v(g);
    return make(m);
  };
  for (int round = 0; round < 20; ++round) {
    coef start = rnd();
    t_idcommon* s = new S("s", copycoef(start), 1, 1);
    coef expect = start;
    for (int step = 0; step < 4; ++step) {
      coef a = rnd(), b = rnd();
      expect = zlk_addcoef(expect, 0, zlk_mulcoef(a, 1, b, 1), 0);
      S* named = new S("a", copycoef(a), 1, 1);
      t_idcommon* tb = zlk_idcoef_createid(b);  // temporary: consumed
      s = s->Vfmacleancoef(&ctx, named, 0, tb, 1);
      EXPECT_EQ(terms(named->getcoef()), terms(a));
      named->Vdelete();
      annulcoef(&a);
    }
    if (s->getFlag() == 1) { EXPECT_EQ(static_cast<S*>(s)->getcountvar(), 0); }  // provisional
    s = s->Vfmacleancoef_finalize(&ctx);
    EXPECT_EQ(terms(static_cast<t_idcoef*>(s)->getcoef()), terms(expect)) << round;
    if (s->getFlag() == 1) {
      S check(nullptr, copycoef(expect), 1, 1);
      EXPECT_EQ(vars_of(static_cast<S*>(s)->getdescripteur()->getlistvar_const()),
                vars_of(check.getdescripteur()->getlistvar_const()));
    }
    s->Vdelete();
    annulcoef(&expect);
  }
  // x + (-1)*x collapses to a constant under the accumulator's name
  static const char name[] = "acc";
  S* acc = new S(name, make({{{1, 0, 0, 0, 0}, 1}}), 1, 1);
  t_idcommon* r = acc->Vfmacleancoef(&ctx, new K(nullptr, dbl(-1)), 1, new S(nullptr, make({{{1, 0, 0, 0, 0}, 1}}), 1, 1), 1);
  EXPECT_EQ(r->getFlag(), IDF_CONSTANTE);
  EXPECT_EQ(r->getName(), name);
  r->Vdelete();
}

// A descriptor given a saved context is compared with that context, not with
// the one in use, until it is rebuilt from its value.
TEST_F(SerieTest, FutureContextDecidesCompatibility) {
  S s("s", x_times_one_plus_y(), 1, 1);
  t_descript* d = s.getdescripteur();
  ASSERT_TRUE(d->iscompatible_modes(&ctx));
  t_cctx saved;
  saved.copyfrom(&ctx);
  saved.setModenum(NUMRAT);
  d->update_future(&saved);
  // the value was recorded under NUMDBL, which NUMRAT would accept: the saved
  // context wins and asks for its own mode exactly
  EXPECT_FALSE(d->iscompatible_modes(&ctx));
  ctx.setModenum(NUMRAT);
  EXPECT_EQ(d->iscompatible_modes(&ctx), saved.getpOrder() == ctx.getpOrder());
  ctx.setModenum(NUMDBL);
  // a copy keeps the saved context
  S copy(&s);
  EXPECT_FALSE(copy.getdescripteur()->iscompatible_modes(&ctx));
  // rebuilt in the saved context: variables listed, future state dropped
  d->update_future(s.getcoef());
  EXPECT_EQ(vars_of(d->getlistvar_const()), (std::vector<t_variable*>{x, y}));
  EXPECT_EQ(d->getmodenum(), NUMRAT);
  EXPECT_FALSE(d->iscompatible_modes(&ctx));
  ctx.setModenum(NUMRAT);
  EXPECT_TRUE(d->ismodenum(&ctx));
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieTest, FourierFormWithoutFourierVariables) {
  // with no Fourier variables a series is brought up to date and stays a series,
  // a number held as a series becomes a constant, a constant stays itself
  static const char name[] = "f";
  S* s = new S("s", one_plus_x(), 1, 1);
  s->Vchgodval(ctx.getpOrder());
  EXPECT_EQ(s->Vconvcf(&ctx), s);
  EXPECT_TRUE(s->isordonner(&ctx));
  s->Vdelete();
  t_idcommon* k = (new S(name, dbl(3), 1, 1))->Vconvcf(&ctx);
  EXPECT_EQ(k->getFlag(), IDF_CONSTANTE);
  EXPECT_EQ(k->getName(), name);
  EXPECT_EQ(k->Vconvcf(&ctx), k);
  k->Vdelete();
}

TEST_F(SerieTest, OpenMathOfZeroValues) {
  K c("c");
  S s("s");
  for (t_idcommon* v : {static_cast<t_idcommon*>(&c), static_cast<t_idcommon*>(&s)}) {
    t_omcapture cap;
    EXPECT_TRUE(v->Vexport_openmath(&ctx, cap.handle()));
    EXPECT_EQ(cap.text(), "<OMI>0</OMI>");
  }
}

TEST_F(SerieTest, ConvertedCopyKeepsTermsAndResetsTheCount) {
  std::mt19937 g(11);
  t_terms m = random_terms(g, 50, 3, 0, 5);
  S* s = new S(nullptr, make(m), 1, 1);
  ASSERT_NE(coef2poly(s->getcoef()).gettotalterm(), 0u);
  coef c = modenum_convertcopy(&ctx, s->getcoef());
  EXPECT_EQ(terms(c), m);
  EXPECT_EQ(coef2poly(c).gettotalterm(), 0u);
  EXPECT_NE(coef2poly(c).getrootterm(), coef2poly(s->getcoef()).getrootterm());
  EXPECT_EQ(normal(c), "");
  annulcoef(&c);
  s->Vdelete();
}

}  // namespace

namespace {

class SerieStat : public SerieTest {
 protected:
};

TEST_F(SerieStat, StatisticsListVariablesThenCounts) {
  t_renderstd render;
  ctx.setRender(&render);
  S* s = new S("s", x_times_one_plus_y(), 1, 1);
  std::string text = capture_file([&](FILE* f) { s->Vstat(&ctx, f); });
  EXPECT_EQ(text.rfind(" serie s (  x , y )\n", 0), 0u) << text;
  // the variable count, the descriptor memory, then the two terms
  char m139[128], m135[128];
  snprintf(m139, sizeof m139, zlk_getmsginfo(139), 2);
  snprintf(m135, sizeof m135, zlk_getmsginfo(135), 2LL, 0LL);
  const std::string head135(m135, strstr(m135 + 1, "\t") ? strstr(m135 + 1, "\t") - m135 : strlen(m135));
  const size_t a = text.find(m139), c = text.find(head135);
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(c, std::string::npos) << text;
  EXPECT_LT(a, c);
  // lowest and highest powers of every variable
  std::string opt = capture_file([&](FILE* f) { s->Vstatopt(&ctx, f, (t_idcommon::t_estatoption)3); });
  EXPECT_NE(opt.find("x ^  1 ,  y ^  0"), std::string::npos) << opt;
  EXPECT_NE(opt.find("x ^  1 ,  y ^  1"), std::string::npos) << opt;
  s->Vdelete();
  ctx.setRender(nullptr);
}

}  // namespace
