// Substitutions in numeric polynomials: the arithmetic Horner's scheme does
// (counted: powers only for gaps above 1, each once), its value against a
// direct sum over random polynomials and numbers, a power of a variable
// rewritten, renaming, and the file relabelling round trip. Run in a child:
// start-up is once per process.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <random>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_subst.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

#define CHECK(cond, code) \
  if (!(cond)) exit(code)

// Counts the operations and records the powers asked for.
struct t_counting {
  static inline int adds = 0, muls = 0;
  static inline std::vector<int64_t> powers;
  static void reset() { adds = muls = 0, powers.clear(); }
  static coef add(t_cctx* ctx, coef a, coef b) { return ++adds, t_polr_substops::add(ctx, a, b); }
  static coef mul(t_cctx* ctx, coef a, const coef& m, bool par) { return ++muls, t_polr_substops::mul(ctx, a, m, par); }
  static coef pow(t_cctx* ctx, const coef& s, int64_t e) {
    return powers.push_back(e), t_polr_substops::pow(ctx, s, e);
  }
};

double value(const coef& c) { return c.flag == BH_ZERO ? 0.0 : coef2type<double>(c); }

void horner(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  const coef s = doublcoef(2);
  struct t_case {
    t_gterms p;
    std::vector<int64_t> powers;
    int adds, muls;
  };
  const t_case cases[] = {
      {{}, {}, 0, 0},                                         // empty: no arithmetic
      {{{2, {3, 0}}, {5, {5, 0}}}, {3, 2}, 2, 2},             // 3x^2 + 5x^5
      {{{2, {1, 0}}, {4, {1, 0}}, {6, {1, 0}}}, {2}, 3, 3},   // S^2 once
      {{{1, {1, 0}}, {2, {1, 0}}, {3, {1, 0}}}, {}, 3, 3},    // consecutive from 1: no power
      {{{0, {1, 0}}, {1, {1, 0}}, {3, {1, 0}}}, {2, 0}, 3, 3},  // 1 + x + x^3: S^2, then S^0
      {{{-2, {4, 0}}, {1, {1, 0}}}, {3, -2}, 2, 2},           // ends with S^-2
  };
  int code = 10;
  for (const t_case& c : cases) {
    for (bool dense : {true, false}) {
      t_counting::reset();
      coef r;
      double want = 0;
      for (auto& [d, g] : c.p) want += g.re * std::pow(2.0, d);
      if (dense) {
        t_polrddbl p;
        dbuild(p, &x, c.p);
        r = polrd_substser_same<t_polrddbl, t_counting>(ctx, p, s, false);
        clear(p);
      } else {
        t_polrsdbl p;
        if (!c.p.empty()) sbuild(p, &x, c.p, c.p.rbegin()->first);
        else p.setempty();
        r = polrs_substser_same<t_polrsdbl, t_counting>(ctx, p, s, false);
        clear(p);
      }
      CHECK(t_counting::powers == c.powers && t_counting::adds == c.adds && t_counting::muls == c.muls, code);
      CHECK(value(r) == want, code + 1);
      annulcoef(&r);
    }
    code += 2;
  }
  exit(0);
}
TEST(PolrSubstDeathTest, HornerDoesTheLeastArithmetic) { expect_child_passes(horner); }

// p(s) against the direct sum over random polynomials, dense and sparse,
// integer values exact in doubles.
void values(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  std::mt19937 g(7);
  for (int round = 0; round < 40; ++round) {
    const t_gterms t = randterms(g, 1 + round % 7, round % 3, round % 2 == 0, false);
    const long sv = std::uniform_int_distribution<long>(-3, 3)(g);
    long want = 0;
    for (auto& [d, c] : t) {
      long pw = 1;
      for (int i = 0; i < d; ++i) pw *= sv;
      want += c.re * pw;
    }
    t_polrsdbl p;
    t_polrddbl q;
    sbuild(p, &x, t, t.rbegin()->first);
    dbuild(q, &x, t);
    coef cp = move2coef(p), cq = move2coef(q), s = doublcoef((double)sv);
    coef r = coef_rec(cp).substser_same(ctx, &cp, &s, false), rq = coef_rec(cq).substser_same(ctx, &cq, &s, true);
    CHECK(value(r) == (double)want && value(rq) == (double)want, 10);
    annulcoef(&rq), annulcoef(&cq);
    annulcoef(&r), annulcoef(&cp), annulcoef(&s);
  }
  exit(0);
}
TEST(PolrSubstDeathTest, ValuesAgainstDirectSums) { expect_child_passes(values); }

// The substitution by arrays at a leaf, dense and sparse: the first place of
// its variable in X gives the value, a leaf X does not name comes back equal,
// and a value that holds no coefficient is refused.
template <class A>
A* array_of(std::initializer_list<t_idcommon*> items) {
  auto* t = static_cast<A*>(A::Create(nullptr));
  t->setdims(1, cree_dim_tab(1, (int32_t)items.size(), 1, nullptr));
  t->init();
  list_elt_tab* e = t->getelts();
  for (t_idcommon* v : items) e->data = v, e = e->next;
  return t;
}
template <class A>
void release(A* t) {
  for (list_elt_tab* e = t->getelts(); e; e = e->next) e->data = nullptr;
  t->Vdelete();
}
void arrays(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x"), y("y");
  t_constante two(nullptr, doublcoef(2)), three(nullptr, doublcoef(3)), five(nullptr, doublcoef(5));
  t_chaine text(nullptr, 0, nullptr);
  t_tabvar* yxx = array_of<t_tabvar>({&y, &x, &x});
  t_tabvar* yonly = array_of<t_tabvar>({&y});
  t_tabvar* xonly = array_of<t_tabvar>({&x});
  t_tableau* v523 = array_of<t_tableau>({&five, &two, &three});
  t_tableau* v5 = array_of<t_tableau>({&five});
  t_tableau* vtext = array_of<t_tableau>({&text});
  t_tableau* vempty = array_of<t_tableau>({nullptr});
  const t_gterms p = {{-1, {4, 0}}, {1, {1, 0}}, {2, {3, 0}}};  // 4/x + x + 3x^2
  struct t_case {
    t_gterms p;
    const t_tabvar* X;
    const t_tableau* V;
    enum { value, copy, refused } want;
    double v;
  };
  const t_case cases[] = {
      {p, yxx, v523, t_case::value, 2 + 2 + 12},  // x at its first place: 2
      {p, yonly, v5, t_case::copy, 0},            // x not named: P itself
      {{}, yxx, v523, t_case::value, 0},          // empty P: zero
      {p, xonly, vtext, t_case::refused, 0},
      {p, xonly, vempty, t_case::refused, 0},
  };
  int code = 10;
  for (const t_case& c : cases) {
    for (bool dense : {true, false}) {
      coef cp;
      if (dense) {
        t_polrddbl q;
        dbuild(q, &x, c.p);
        cp = move2coef(q);
      } else {
        t_polrsdbl q;
        if (!c.p.empty()) sbuild(q, &x, c.p, c.p.rbegin()->first);
        else q.setempty();
        cp = move2coef(q);
      }
      coef r = coef_zero();
      if (c.want == t_case::refused) {
        CHECK(raises(542, [&] { r = coef_rec(cp).substser_tabvar(ctx, &cp, c.X, c.V, false); }), code);
        CHECK(r.flag == BH_ZERO, code + 1);
      } else {
        r = coef_rec(cp).substser_tabvar(ctx, &cp, c.X, c.V, false);
        if (c.want == t_case::copy) {
          const t_variable* v = dense ? coef2type<t_polrddbl>(r).getvar() : coef2type<t_polrsdbl>(r).getvar();
          CHECK(r.flag == cp.flag && v == &x, code + 1);
          CHECK((dense ? dterms(coef2type<t_polrddbl>(r)) : sterms(coef2type<t_polrsdbl>(r))) == c.p, code + 2);
        } else {
          CHECK((c.p.empty() ? r.flag == BH_ZERO : r.flag == BH_DBL) && value(r) == c.v, code + 3);
        }
      }
      // the operand is unchanged
      CHECK(c.p.empty() ? zlk_iszero(cp)
                        : (dense ? dterms(coef2type<t_polrddbl>(cp)) : sterms(coef2type<t_polrsdbl>(cp))) == c.p,
            code + 4);
      annulcoef(&r), annulcoef(&cp);
    }
    code += 5;
  }
  release(yxx), release(yonly), release(xonly), release(v523), release(v5), release(vtext), release(vempty);
  exit(0);
}
TEST(PolrSubstDeathTest, ArraysAtTheLeaves) { expect_child_passes(arrays); }

// Renaming changes only the variable; the file form of a header numbers the
// variable and the reader's table gives it back.
class PolrSubst : public PolrTest {};
TEST_F(PolrSubst, RenamingAndFileNumbers) {
  t_variable u("u");
  t_polrddbl p;
  dbuild(p, x, {{0, {1, 0}}, {2, {3, 0}}});
  coef c = coef_zero();
  polrdimm_castcoef_an(c, BH_POLRDDBL, &p);
  couple second{y, nullptr, x, nullptr, nullptr}, first{x, nullptr, &u, nullptr, &second};
  polrimm_substvar_coef<t_polrddbl>(&ctx, &c, &first);
  EXPECT_EQ(coef2type<t_polrddbl>(c).getvar(), &u);
  EXPECT_EQ(dterms(coef2type<t_polrddbl>(c)), (t_gterms{{0, {1, 0}}, {2, {3, 0}}}));
  polrimm_substvar_coef<t_polrddbl>(&ctx, &c, &second);  // u is not named: unchanged
  EXPECT_EQ(coef2type<t_polrddbl>(c).getvar(), &u);
  // u is the file's first variable, y its second
  t_variable* table[] = {&u, y};
  u.setrelativeindex(0);
  y->setrelativeindex(1);
  for (t_variable* v : {&u, y}) {
    coef2type<t_polrddbl>(c).setvar(v);
    coef w = c;
    polr_chgcoef_coef<t_polrddbl>(&w);
    int64_t stored;
    memcpy(&stored, w.data, 8);
    EXPECT_EQ(stored, v->getrelativeindex());
    polr_chgcoefinv_coef<t_polrddbl>(&w, table);
    EXPECT_EQ(coef2type<t_polrddbl>(w).getvar(), v);
    EXPECT_EQ(coef2type<t_polrddbl>(w).getarray(), coef2type<t_polrddbl>(c).getarray());
  }
  clear(coef2type<t_polrddbl>(c));
}

}  // namespace
