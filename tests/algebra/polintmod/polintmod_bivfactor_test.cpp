// Factorization in two variables modulo a prime: the trace and the factors of
// the shifted and unshifted paths, the content in y with its multiplicities,
// the inputs without an evaluation point (error 722), the exchanges before
// the factor tree, the sequential against the level-parallel lifting on
// random inputs, the three widths, and the factors against GP's.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_bivdense.h"
#include "algebra/polintmod/polintmod_bivfactor.h"
#include "algebra/polintmod/polintmod_testing.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "algebra/simodp/gp_testing.h"
#include "coef/coefvalue.h"
#include "numeric/arrays/arrays.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

using namespace polintmod_testing;
typedef t_idpolintmod16 P;
typedef t_modscalar1<unsigned short> M16;

// The kernel of start(), its variables made in the order of first: that
// order makes the first variable of a series, x below. The trace, off by
// default, is on: the tests follow the algorithm's road by it.
t_cctx* start_with(const char* home, const char* first = "x + y") {
  t_cctx* c = start(home);
  polintmod_settrace(true);
  child_run(("zz_order = " + std::string(first) + "$").c_str(), 5);
  return c;
}

// A value of width P in its own modular scope, with its two variables (x
// the first of its series).
template <class V>
struct t_open {
  V* f;
  t_variable* x;
  t_variable* y;
  std::optional<t_idpolintmod_switchcctx<typename V::t_modp> > scope;
  explicit t_open(V* v) : f(v) {
    const t_idcoef* id = f->getid_const();
    CHILD_EXPECT(id->getFlag() == IDF_SERIE && static_cast<const t_serie*>(id)->getcountvar() == 2, "two variables");
    x = static_cast<const t_serie*>(id)->getvar(1);
    y = static_cast<const t_serie*>(id)->getvar(2);
    scope.emplace(f->getmodp(), t_cctx::getLocalCctx());
  }
  ~t_open() {
    scope.reset();
    f->Vdelete();
  }
};

// The product of the factors to their multiplicities.
template <class V>
V product(const std::vector<t_bivfactor<typename V::t_modp> >& out, const V& like) {
  V r(1, like.getmodp());
  for (const auto& h : out)
    for (int i = 0; i < h.second; ++i) r *= h.first;
  return r;
}

template <class V>
bool is_product(const std::vector<t_bivfactor<typename V::t_modp> >& out, const V& f) {
  const V p = product(out, f);
  return same(&p, &f);
}

// The factorization with its trace.
template <class V>
bool factor_traced(const t_open<V>& o, std::vector<t_bivfactor<typename V::t_modp> >& out, std::string& trace) {
  bool ok = false;
  trace = capture_stdout([&] { ok = factorize_bivariate_algo_15_22(*o.f, o.x, o.y, out); });
  return ok;
}

// The lines of the trace that start with what.
std::vector<std::string> lines_starting(const std::string& trace, const std::string& what) {
  std::vector<std::string> r;
  size_t a = 0;
  while (a < trace.size()) {
    size_t b = trace.find('\n', a);
    if (b == std::string::npos) b = trace.size();
    const std::string line = trace.substr(a, b - a);
    if (line.compare(0, what.size(), what) == 0) r.push_back(line);
    a = b + 1;
  }
  return r;
}

// ---- GP ----

// The factor as an integer polynomial GP reads.
template <class V>
std::string gp_text(const V& v) {
  // the residues become integers in an integer mode, not in the value's scope
  t_cctx local;
  local.pushandcopyLocalCctx(t_cctx::getLocalCctx());
  local.setModenum(NUMRATMP);
  t_idcommon* z = v.convert_to_Z(&local);
  const std::string s = printed(z);
  z->Vdelete();
  local.popLocalCctx();
  // powers are written x**2
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "**") == 0) {
      r += '^';
      ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}
// A GP line that prints 1 when the factors Z with the multiplicities E are
// those of factor(F*Mod(1, p)), up to order and non-zero numbers.
std::string gp_check_line(const std::string& F, unsigned p, const std::vector<std::string>& Z,
                          const std::vector<int>& E) {
  std::string z = "[", e = "[";
  for (size_t i = 0; i < Z.size(); ++i) {
    z += (i ? "," : "") + Z[i];
    e += (i ? "," : "") + std::to_string(E[i]);
  }
  z += "]";
  e += "]";
  const std::string m = "Mod(1," + std::to_string(p) + ")";
  return "lcn(f)=while(type(f)==\"t_POL\",f=pollead(f));f;\n"
         "L=factor((" + F + ")*" + m + ");Z=" + z + "*" + m + ";E=" + e + ";\n"
         "ok=(#Z==#L[,1]);for(i=1,#Z,k=0;for(j=1,#L[,1],g=L[j,1];"
         "if(Z[i]*lcn(g)==g*lcn(Z[i])&&E[i]==L[j,2],k++));if(k!=1,ok=0));print(ok+0)\n";
}
// Whether GP agrees with the factorization of the value made from F mod p.
template <class V>
bool gp_agrees(const std::string& F, unsigned p, const std::vector<t_bivfactor<typename V::t_modp> >& out) {
  std::vector<std::string> Z;
  std::vector<int> E;
  for (const auto& h : out) {
    Z.push_back(gp_text(h.first));
    E.push_back(h.second);
  }
  bool ok;
  const std::vector<std::string> r = gp_run(gp_check_line(F, p, Z, E), ok);
  return ok && r.size() == 1 && r[0] == "1";
}

// ---- the two worked cases ----

// (x+y+1)(x-y) takes u = 0: two factors. (xy+1)(x+y) refuses u = 0 (the
// leading coefficient y vanishes) and u = 1 (F(x, 1) = (x+1)^2), shifts by 2
// and factors G in a call of its own from u = 0.
TEST(PolIntModBivFactorDeathTest, WorkedCasesTraceAndFactors) {
  expect_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    if (!gp) fprintf(stderr, "gp is not installed: the factors are not compared with GP's\n");
    const struct {
      const char* F;
      const char* head;  // the trace's first lines
      std::vector<std::string> points;
    } cases[] = {{"(x+y+1)*(x-y)", "factorize_bivariate_algo_15_22\nn=2 d=2\n", {"l=3 u=0"}},
                 {"(x*y+1)*(x+y)", "factorize_bivariate_algo_15_22\nn=2 d=2\n", {"l=4 u=2", "l=4 u=0"}}};
    for (const auto& c : cases) {
      t_open<P> o(polpff<P>("Mod(" + std::string(c.F) + ", 7)"));
      std::vector<t_bivfactor<M16> > out;
      std::string trace;
      CHILD_EXPECT(factor_traced(o, out, trace), c.F);
      CHILD_EXPECT(trace.rfind(c.head, 0) == 0, ("the trace starts with the entry, n and d: " + trace).c_str());
      CHILD_EXPECT(lines_starting(trace, "l=") == c.points, ("the points tried: " + trace).c_str());
      CHILD_EXPECT(out.size() == 2 && out[0].second == 1 && out[1].second == 1, "two simple factors");
      for (const auto& h : out) CHILD_EXPECT(P::issametype(&h.first) && h.first.issameprime(*o.f), "same width, prime");
      CHILD_EXPECT(is_product(out, *o.f), "the product is F, leading number included");
      if (gp) CHILD_EXPECT(gp_agrees<P>(c.F, 7, out), "GP gives the same factors");
    }
    // why u = 0 and u = 1 are refused for (xy+1)(x+y)
    t_open<P> o(polpff<P>("Mod((x*y+1)*(x+y), 7)"));
    const M16& m = o.f->getmodp();
    const P lc = coef_ext(*o.f, o.x, 2);
    CHILD_EXPECT(coef_num(lc, o.y, m.from_ext(0)).zero_p(), "lc = y vanishes at 0");
    const P F1 = coef_num(*o.f, o.y, m.from_ext(1));
    CHILD_EXPECT(!gcd(F1, deriv(F1, o.x)).one_p(), "F(x, 1) = (x+1)^2 is not squarefree");
    exit(0);
  });
}

// Degree 1 in x is F itself; an irreducible F(x, 0) gives F with no lifting.
TEST(PolIntModBivFactorDeathTest, IrreducibleInputsComeBackWhole) {
  expect_child_passes([](const char* home) {
    start_with(home);
    const struct {
      const char* F;
      const char* why;
    } cases[] = {{"x*y + y^2 + 1", "degree 1 in x"},
                 {"x^2 + y + 1", "F(x, 0) = x^2 + 1 is irreducible mod 7"},
                 {"3*x^3*y + x^3 + x + y^2 + 1", "F(x, 0) = x^3 + x + 1 is irreducible mod 7"}};
    for (const auto& c : cases) {
      t_open<P> o(polpff<P>("Mod(" + std::string(c.F) + ", 7)"));
      std::vector<t_bivfactor<M16> > out;
      std::string trace;
      CHILD_EXPECT(factor_traced(o, out, trace), c.why);
      CHILD_EXPECT(out.size() == 1 && out[0].second == 1 && same(&out[0].first, o.f), c.why);
      CHILD_EXPECT(lines_starting(trace, "j=").empty() && lines_starting(trace, "ap reconstruction").empty(),
                   ("no Hensel step: " + trace).c_str());
    }
    exit(0);
  });
}

// The factors in one variable are returned with their multiplicities
// whichever variable comes first, those of the primitive part with 1.
TEST(PolIntModBivFactorDeathTest, FactorsInOneVariableKeepTheirMultiplicities) {
  for (const char* first : {"x + y", "y + x"}) {
    expect_child_passes([first](const char* home) {
      start_with(home, first);
      const bool gp = gp_available();
      const struct {
        const char* F;
        std::vector<std::pair<const char*, int> > alone;  // factors in one variable, multiplicities
        size_t count;                                     // all factors
      } cases[] = {{"(y+1)*(x+y)*(x-y)", {{"y+1", 1}}, 3},
                   {"(y+1)^2*(y+2)*(x+y)*(x-y)", {{"y+1", 2}, {"y+2", 1}}, 4},
                   {"3*(y^2+1)*(x^2+y)", {{"y^2+1", 1}}, 2},
                   {"(2*y+1)^3*(x*y+1)", {{"y+4", 3}}, 2},
                   {"(x+1)^2*(y+3)*(x*y+2)", {{"x+1", 2}, {"y+3", 1}}, 3}};
      for (const auto& c : cases) {
        t_open<P> o(polpff<P>("Mod(" + std::string(c.F) + ", 7)"));
        std::vector<t_bivfactor<M16> > out;
        std::string trace;
        CHILD_EXPECT(factor_traced(o, out, trace), c.F);
        CHILD_EXPECT(out.size() == c.count, c.F);
        CHILD_EXPECT(is_product(out, *o.f), ("the product is F: " + std::string(c.F)).c_str());
        for (const auto& [g, e] : c.alone) {
          o.scope.reset();
          P* want = polpff<P>("Mod(" + std::string(g) + ", 7)");
          o.scope.emplace(o.f->getmodp(), t_cctx::getLocalCctx());
          int found = 0;
          for (const auto& h : out) {
            P a = h.first, b = *want;
            a.set_monic();
            b.set_monic();
            if (same(&a, &b) && h.second == e) ++found;
          }
          CHILD_EXPECT(found == 1, ("the factor " + std::string(g) + " of " + c.F).c_str());
          want->Vdelete();
        }
        if (gp) CHILD_EXPECT(gp_agrees<P>(c.F, 7, out), ("GP gives the same factors: " + std::string(c.F)).c_str());
      }
      exit(0);
    });
  }
}

// No evaluation point: run-time error 722 with p, and no factor.
TEST(PolIntModBivFactorDeathTest, NoEvaluationPointIs722) {
  expect_child_passes([](const char* home) {
    start_with(home);
    // a square, or a prime so small that every point fails
    const struct {
      const char* F;
      unsigned p;
    } nopoint[] = {{"(x+y)^2*(x+1)", 7}, {"(y^3-y)*x^2+x+1", 3}, {"(x^2+y)^2*(y+1)", 5}};
    for (const auto& c : nopoint) {
      t_open<P> o(polpff<P>("Mod(" + std::string(c.F) + ", " + std::to_string(c.p) + ")"));
      std::vector<t_bivfactor<M16> > out{{P(1, o.f->getmodp()), 1}};
      std::string trace;
      clear_errors();
      CHILD_EXPECT(!factor_traced(o, out, trace) && out.empty(), c.F);
      CHILD_EXPECT(last_error_is(ZLK_ERR_BIVFACTOR_NOPOINT), c.F);
      CHILD_EXPECT(g_errors.back().find(" " + std::to_string(c.p) + " ") != std::string::npos,
                   ("722 names the prime: " + g_errors.back()).c_str());
      // through the value's entry: no arrays
      t_idcommon* fa = o.f;
      t_idcommon* mu = o.f;
      clear_errors();
      const std::string t2 = capture_stdout([&] { factorize_bivariate(*o.f, fa, mu); });
      CHILD_EXPECT(!fa && !mu && last_error_is(ZLK_ERR_BIVFACTOR_NOPOINT), "no arrays after 722");
      CHILD_EXPECT(t2.rfind("factorize_bivariate\n", 0) == 0, "the value's entry prints its line first");
    }
    exit(0);
  });
}

// POLPV's residue leaves have no substitution, by which a factorization
// moves its point: the algorithm on such a value stops at that refusal with
// no factor, and coef_factor runs it on the recursive form, giving the
// factors of POLP.
TEST(PolIntModBivFactorDeathTest, LeavesWithoutSubstitution) {
  expect_child_passes([](const char* home) {
    start_with(home);
    // the leading coefficient vanishes at y = 0: the point is moved
    const char* shifted = "(y^3-y)*x^2+x+1";
    child_run("_mode = POLPV$", 6);
    {
      typedef t_idpolintmod32 V;
      t_open<V> o(polpff<V>("Mod(" + std::string(shifted) + ", 65521)"));
      std::vector<t_bivfactor<V::t_modp> > out;
      std::string trace;
      clear_errors();
      CHILD_EXPECT(!factor_traced(o, out, trace) && zlk_errorflag() && out.empty(), "stopped at the refusal");
    }
    for (const char* F : {shifted, "(x+y)*(x-y+1)*(x*y+3)", "(y+1)^2*(x+y+1)*(x-y)"}) {
      const std::string f = "Mod(" + std::string(F) + ", 65521)";
      std::string printed[2];
      int k = 0;
      for (const char* mode : {"POLP", "POLPV"}) {
        child_run((std::string("_mode = ") + mode + "$").c_str(), 7);
        capture_stdout([&] { child_run(("coef_factor(" + f + ", G, H)$").c_str(), 8); });
        printed[k++] = child_printed("for k = 1 to size(G) { G[k]; H[k]; };");
        CHILD_EXPECT(child_printed("p = 1$ for k = 1 to size(G) { p = p*G[k]^H[k]$ }; p - " + f + ";") == "0",
                     (std::string(mode) + ": the factors multiply back to " + F).c_str());
      }
      CHILD_EXPECT(printed[0] == printed[1] && printed[0] != "error", (printed[0] + "\n" + printed[1]).c_str());
    }
    exit(0);
  });
}

// What the value's entry delivers: an array of values of F's width and prime
// and an array of GMP-integer multiplicities, element by element.
TEST(PolIntModBivFactorDeathTest, ValueEntryFillsBothArrays) {
  expect_child_passes([](const char* home) {
    start_with(home);
    t_open<P> o(polpff<P>("Mod((y+1)^2*(x+y+1)*(x-y), 7)"));
    t_idcommon *fa = nullptr, *mu = nullptr;
    const std::string trace = capture_stdout([&] { factorize_bivariate(*o.f, fa, mu); });
    CHILD_EXPECT(trace.rfind("factorize_bivariate\nfactorize_bivariate_algo_15_22\n", 0) == 0, trace.c_str());
    CHILD_EXPECT(fa && mu && fa->getFlag() == IDF_TABLEAU && mu->getFlag() == IDF_TABLEAU, "two arrays");
    const t_tableau* F = static_cast<const t_tableau*>(fa);
    const t_tableau* E = static_cast<const t_tableau*>(mu);
    CHILD_EXPECT(F->getSize() == 3 && E->getSize() == 3, "three factors");
    P prod(1, o.f->getmodp());
    int two = 0;
    for (int32_t i = 0; i < 3; ++i) {
      CHILD_EXPECT(P::issametype(F->getid(i)) && P::cast_const(F->getid(i))->issameprime(*o.f), "a value mod 7");
      const t_idcommon* e = E->getid(i);
      CHILD_EXPECT(e->getFlag() == IDF_CONSTANTE && static_cast<const t_idcoef*>(e)->getcoef().flag == BH_INTMP,
                   "a GMP-integer multiplicity");
      const int k = e->Vgetinteger();
      if (k == 2) ++two;
      for (int j = 0; j < k; ++j) prod *= *P::cast_const(F->getid(i));
    }
    CHILD_EXPECT(two == 1, "y+1 twice");
    CHILD_EXPECT(same(&prod, o.f), "the product is F");
    fa->Vdelete();
    mu->Vdelete();
    exit(0);
  });
}

// The tree of the factors of F(x, 0): monic leaves in heap order, each inner
// node the product of its children, and the cofactors of every pair of
// children with s*left + t*right = 1.
TEST(PolIntModBivFactorDeathTest, FactorTreeOfTheImage) {
  expect_child_passes([](const char* home) {
    start_with(home);
    for (int r : {2, 3, 4, 5}) {
      // r coprime factors x + a with distinct a, times 3 for a leading number
      std::string F = "3";
      for (int a = 1; a <= r; ++a) F += "*(x+" + std::to_string(a) + ")";
      P* f = polpff<P>("Mod(" + F + ", 7)");
      {
        t_idpolintmod_switchcctx<M16> scope(f->getmodp(), t_cctx::getLocalCctx());
        std::vector<P> leaves;
        std::vector<int> e;
        coef_factor(*f, leaves, e);
        CHILD_EXPECT((int)leaves.size() == r, F.c_str());
        const t_factortree<M16> tree = build_factor_tree(leaves);
        CHILD_EXPECT(tree.size() == 2 * r - 1, "2r - 1 nodes");
        for (int j = 0; j < r; ++j) {
          P m = leaves[j];
          m.set_monic();
          const P& leaf = tree.node[tree.leaf(j)];
          CHILD_EXPECT(same(&leaf, &m) && leaf.coef_leading().one_p(), "factor j, monic, at 2r - 2 - j");
        }
        for (int k = 0; 2 * k + 2 < tree.size(); ++k) {
          const P prod = tree.node[2 * k + 1] * tree.node[2 * k + 2];
          CHILD_EXPECT(same(&tree.node[k], &prod), "an inner node is the product of its children");
          const P bezout = tree.cofactor[2 * k + 1] * tree.node[2 * k + 1] + tree.cofactor[2 * k + 2] * tree.node[2 * k + 2];
          CHILD_EXPECT(bezout.one_p(), ("s*left + t*right = 1 at node " + std::to_string(k)).c_str());
        }
      }
      f->Vdelete();
    }
    exit(0);
  });
}

TEST(PolIntModBivFactor, ExchangesBeforeTheTree) {
  const struct {
    int r;
    std::vector<int> want;
  } cases[] = {{1, {0}},
               {2, {0, 1}},
               {3, {0, 1, 2}},
               {4, {3, 1, 2, 0}},
               {5, {4, 1, 2, 3, 0}},
               {8, {7, 1, 5, 3, 4, 2, 6, 0}},
               {9, {8, 1, 6, 3, 4, 5, 2, 7, 0}}};
  for (const auto& c : cases) {
    std::vector<int> f(c.r);
    for (int i = 0; i < c.r; ++i) f[i] = i;
    exchange_before_tree(f);
    EXPECT_EQ(f, c.want) << "r = " << c.r;
  }
}

// ---- random inputs ----

// A random polynomial in x and y of degree dx in x (its leading coefficient
// non-zero mod p) and at most dy in y, coefficients in 0 .. p-1.
std::string random_factor(std::mt19937& g, int dx, int dy, unsigned p) {
  std::uniform_int_distribution<unsigned> c(0, p - 1), nz(1, p - 1);
  std::string s;
  for (int i = 0; i <= dx; ++i)
    for (int j = 0; j <= dy; ++j) {
      const unsigned k = (i == dx && j == 0) ? nz(g) : c(g);
      if (k) s += "+" + std::to_string(k) + "*x^" + std::to_string(i) + "*y^" + std::to_string(j);
    }
  return "(" + s + ")";
}

// Lifting the same tree level by level side by side and node by node gives
// the same nodes, and lc * (product of the leaves) = F modulo y^l; the full
// factorizations agree with GP.
TEST(PolIntModBivFactorDeathTest, SequentialAndParallelLiftingAgreeOnRandomInputs) {
  expect_parallel_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    std::mt19937 g(20261230);
    int lifted = 0;
    size_t widest = 0;  // the most leaves of one tree
    for (int round = 0; lifted < 6 && round < 80; ++round) {
      const int k = 2 + round % 3;  // factors
      std::string F;
      for (int i = 0; i < k; ++i) F += (i ? "*" : "") + random_factor(g, 1 + (int)(g() % 3), 1 + (int)(g() % 2), 7);
      t_open<P> o(polpff<P>("Mod(" + F + ", 7)"));
      const M16& m = o.f->getmodp();
      const int n = puismax(*o.f, o.x);
      const P lc = coef_ext(*o.f, o.x, n);
      const P F0 = coef_num(*o.f, o.y, (unsigned short)0);
      // the inputs that take the point 0 directly
      if (coef_num(lc, o.y, (unsigned short)0).zero_p() || !gcd(F0, deriv(F0, o.x)).one_p()) continue;
      if (!o.f->content(o.x).one_p()) continue;
      std::vector<P> f;
      std::vector<int> e;
      coef_factor(F0, f, e);
      if (f.size() < 2) continue;
      ++lifted;
      widest = std::max(widest, f.size());
      const int l = puismax(lc, o.y) + puismax(*o.f, o.y) + 1;
      const unsigned short c = coef_num(lc, o.y, (unsigned short)0).to_constante();
      t_factortree<M16> trees[2] = {build_factor_tree(f), build_factor_tree(f)};
      const std::string cpus[2] = {"_cpu = 1$", child_workers_setting(4)};
      for (int w = 0; w < 2; ++w) {
        o.scope.reset();
        child_run(cpus[w].c_str(), 4);
        o.scope.emplace(m, t_cctx::getLocalCctx());
        CHILD_EXPECT(t_cctx::getLocalCctx()->couldbeparallel() == (w == 1), "the lifting the context chooses");
        P inv((int)modinv(m.to_ext(c), m), m);
        trees[w].node[0] = inv * *o.f;
        capture_stdout([&] { lift_tree_shoup(trees[w], *o.f, l, inv, o.y); });
      }
      for (int i = 0; i < trees[0].size(); ++i)
        CHILD_EXPECT(same(&trees[0].node[i], &trees[1].node[i]), ("node " + std::to_string(i) + " of " + F).c_str());
      // the lifted leaves times lc are F modulo y^l
      {
        troncature* t = cree_tronc();
        cretronc_adr(t, l - 1, o.y);
        t_cctx::getLocalCctx()->setTronc(t);
        P q = lc;
        for (int j = 0; j < (int)f.size(); ++j) q *= trees[1].node[trees[1].leaf(j)];
        q -= *o.f;
        t_cctx::getLocalCctx()->setTronc(nullptr);
        annultronc(t);
        CHILD_EXPECT(q.zero_p(), ("lc * leaves = F mod y^l: " + F).c_str());
      }
      std::vector<t_bivfactor<M16> > out;
      std::string trace;
      CHILD_EXPECT(factor_traced(o, out, trace), F.c_str());
      CHILD_EXPECT(is_product(out, *o.f), ("the product is F: " + F).c_str());
      if (gp) CHILD_EXPECT(gp_agrees<P>(F, 7, out), ("GP gives the same factors: " + F).c_str());
    }
    CHILD_EXPECT(lifted >= 4, "enough random inputs with two factors or more at the point 0");
    CHILD_EXPECT(widest >= 4, "a tree of three levels or more");
    exit(0);
  });
}

// The three widths give the same factors: 8 bits (p = 127, made directly),
// 16 bits (p = 32749) and 32 bits (a 30-bit prime), against GP on random
// squarefree products, shifted or not.
template <class V>
void random_products(std::mt19937& g, unsigned p, int count, bool gp, bool direct8 = false) {
  for (int i = 0; i < count; ++i) {
    const int k = 2 + i % 2;
    std::string F;
    for (int j = 0; j < k; ++j) F += (j ? "*" : "") + random_factor(g, 1 + (int)(g() % 2), 1 + (int)(g() % 2), p);
    V* v;
    if (direct8) {
      t_idcommon* z = value_of(F);
      v = V::convertfrom(t_cctx::getLocalCctx(), z, true, (typename V::t_modp::t_integer)p);
    } else {
      v = polpff<V>("Mod(" + F + ", " + std::to_string(p) + ")");
    }
    t_open<V> o(v);
    std::vector<t_bivfactor<typename V::t_modp> > out;
    std::string trace;
    CHILD_EXPECT(factor_traced(o, out, trace), F.c_str());
    CHILD_EXPECT(out.size() >= 2, ("a product of " + std::to_string(k) + " factors: " + F).c_str());
    for (const auto& h : out) CHILD_EXPECT(V::issametype(&h.first) && h.first.issameprime(*o.f), "width and prime");
    CHILD_EXPECT(is_product(out, *o.f), ("the product is F: " + F).c_str());
    if (gp) CHILD_EXPECT(gp_agrees<V>(F, p, out), ("GP gives the same factors mod " + std::to_string(p) + ": " + F).c_str());
  }
}
TEST(PolIntModBivFactorDeathTest, ThreeWidthsAgainstGP) {
  expect_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    if (!gp) fprintf(stderr, "gp is not installed: the factors are not compared with GP's\n");
    std::mt19937 g(7);
    random_products<t_idpolintmod8>(g, 127, 3, gp, true);
    random_products<t_idpolintmod16>(g, 32749, 3, gp);
    random_products<t_idpolintmod32>(g, 1073741789, 3, gp);
    exit(0);
  });
}

}  // namespace

// ---- the dense lifting against the series form ----

// Both forms on the same value: the same factors in the same order with the
// same multiplicities, and the same trace.
template <class V>
void dense_as_series(const std::string& F, unsigned p, bool gp) {
  V* v;
  if constexpr (sizeof(typename V::T) == 1) {
    // Mod makes 16 bits at least: the 8-bit width is made directly
    v = V::convertfrom(t_cctx::getLocalCctx(), value_of(F), true, (typename V::T)p);
  } else {
    v = polpff<V>("Mod(" + F + ", " + std::to_string(p) + ")");
  }
  t_open<V> o(v);
  std::vector<t_bivfactor<typename V::t_modp> > out[2];
  std::string trace[2];
  bool ok[2];
  const t_bivlifting how[2] = {t_bivlifting::dense, t_bivlifting::series};
  for (int k = 0; k < 2; ++k)
    trace[k] = capture_stdout([&] { ok[k] = factorize_bivariate_algo_15_22(*o.f, o.x, o.y, out[k], how[k]); });
  const std::string what = F + " mod " + std::to_string(p);
  CHILD_EXPECT(ok[0] && ok[1], what.c_str());
  CHILD_EXPECT(out[0].size() == out[1].size(), ("as many factors: " + what).c_str());
  for (size_t i = 0; i < out[0].size() && i < out[1].size(); ++i)
    CHILD_EXPECT(same(&out[0][i].first, &out[1][i].first) && out[0][i].second == out[1][i].second,
                 ("factor " + std::to_string(i) + " of " + what).c_str());
  CHILD_EXPECT(trace[0] == trace[1], ("the same trace for " + what + ":\n" + trace[0] + "\n---\n" + trace[1]).c_str());
  CHILD_EXPECT(is_product(out[0], *o.f), ("the product is F: " + what).c_str());
  if (gp) CHILD_EXPECT(gp_agrees<V>(F, p, out[0]), ("GP gives the same factors: " + what).c_str());
}

// Random products, small enough for the series form: factors that split
// further at y = 0 (recombined from subsets of two and more), leading
// coefficients that vanish at 0 (the shifted path), contents in y, primes
// of every width, among them small ones where the extra lifting for the
// recombination's test runs more than once.
TEST(PolIntModBivFactorDeathTest, DenseLiftingGivesTheSeriesFormsFactorsAndTrace) {
  expect_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    // worked cases mod 7: x^2 - y^2 - 1 and x^2 - y^2 - 2 are irreducible
    // but split at y = 0 (x^2 - 1, x^2 - 2 = (x - 3)(x + 3)): their product
    // has four lifted factors and is recombined from a subset of two; the
    // others take the shifted path, one with a content in y
    const char* fixed[] = {"(x^2-y^2-1)*(x^2-y^2-2)", "(x^2-y^2-1)*(x+y)", "(x^2+y)*(x^2-2)*(x+3*y+1)",
                           "(y+2)^2*(x^2+y*x+1)*(x*y+3)", "(x^3+y^2*x+1)*(x^2+x+y)"};
    for (const char* F : fixed) dense_as_series<t_idpolintmod16>(F, 7, gp);
    // mod 1000003: ten lifted factors, eight linear ones making an octic
    // and two making a quadratic, found among the subsets of two
    dense_as_series<t_idpolintmod32>("((x-1)*(x-2)*(x-3)*(x-4)*(x-5)*(x-6)*(x-7)*(x-8)+y)*(x^2-y^2-100)", 1000003, gp);
    std::mt19937 g(139);
    const struct {
      unsigned p;
      int count;
    } primes[] = {{7, 4}, {127, 3}, {1000003, 3}};
    for (const auto& c : primes)
      for (int i = 0; i < c.count; ++i) {
        const int k = 2 + i % 2;
        std::string F;
        for (int j = 0; j < k; ++j)
          F += (j ? "*" : "") + random_factor(g, 1 + (int)(g() % 3), 1 + (int)(g() % 2), c.p);
        if (c.p == 127)
          dense_as_series<t_idpolintmod8>(F, c.p, gp);
        else if (c.p == 7)
          dense_as_series<t_idpolintmod16>(F, c.p, gp);
        else
          dense_as_series<t_idpolintmod32>(F, c.p, gp);
      }
    exit(0);
  });
}

// A product of four random cubics in x and y (total degree 3) mod a 20-bit
// prime, out of the series form's reach: on one worker and on four the same
// trace and factors, four of them, whose product is F and which GP finds too
// (so each is irreducible).
TEST(PolIntModBivFactorDeathTest, FourCubicFactorsOnOneWorkerAndOnFour) {
  expect_parallel_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    const unsigned p = 1000003;
    std::mt19937 g(4);
    std::uniform_int_distribution<unsigned> c(1, p - 1);
    std::string F;
    for (int k = 0; k < 4; ++k) {
      std::string s;
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; i + j <= 3; ++j) s += "+" + std::to_string(c(g)) + "*x^" + std::to_string(i) + "*y^" + std::to_string(j);
      F += (k ? "*(" : "(") + s + ")";
    }
    typedef t_idpolintmod32 V;
    t_open<V> o(polpff<V>("Mod(" + F + ", " + std::to_string(p) + ")"));
    const auto m = o.f->getmodp();
    std::vector<t_bivfactor<V::t_modp> > out[2];
    std::string trace[2];
    const std::string cpus[2] = {"_cpu = 1$", child_workers_setting(4)};
    for (int w = 0; w < 2; ++w) {
      o.scope.reset();
      child_run(cpus[w].c_str(), 4);
      o.scope.emplace(m, t_cctx::getLocalCctx());
      CHILD_EXPECT(t_cctx::getLocalCctx()->couldbeparallel() == (w == 1), "the lifting the context chooses");
      bool ok = false;
      trace[w] = capture_stdout([&] { ok = factorize_bivariate_algo_15_22(*o.f, o.x, o.y, out[w]); });
      CHILD_EXPECT(ok, cpus[w].c_str());
    }
    CHILD_EXPECT(trace[0] == trace[1], "the same trace on one worker and on four");
    CHILD_EXPECT(out[0].size() == 4 && out[1].size() == 4, "four factors");
    for (size_t i = 0; i < out[0].size() && i < out[1].size(); ++i)
      CHILD_EXPECT(same(&out[0][i].first, &out[1][i].first) && out[0][i].second == 1 && out[1][i].second == 1,
                   ("factor " + std::to_string(i)).c_str());
    CHILD_EXPECT(is_product(out[0], *o.f), "the product is F");
    if (gp) CHILD_EXPECT(gp_agrees<V>(F, p, out[0]), "GP gives the same factors");
    exit(0);
  });
}

// (x-a)(x-a-1)...(x-b) + y is irreducible (of degree 1 in y, primitive)
// while it has b - a + 1 linear factors at y = 0. Sixteen of them come back
// whole, no subset taken for a factor. A product of one of thirteen and one
// of five has eighteen lifted factors: the factor of five is found among
// the 8568 subsets of five, where only the degrees in x that the factors
// at two more points allow are tried.
TEST(PolIntModBivFactorDeathTest, ManyLinearFactorsAtZero) {
  expect_child_passes([](const char* home) {
    start_with(home);
    const bool gp = gp_available();
    auto linear = [](int a, int b) {
      std::string f = "(x-" + std::to_string(a) + ")";
      for (int i = a + 1; i <= b; ++i) f += "*(x-" + std::to_string(i) + ")";
      return "(" + f + "+y)";
    };
    const struct {
      std::string F;
      std::vector<std::string> valid;  // the lines of the subsets taken
    } cases[] = {{linear(1, 16), {}}, {linear(1, 13) + "*" + linear(14, 18), {"combinaison valide!!!!"}}};
    for (const auto& c : cases) {
      t_open<t_idpolintmod32> o(polpff<t_idpolintmod32>("Mod(" + c.F + ", 1000003)"));
      std::vector<t_bivfactor<t_modscalar1<unsigned int> > > out;
      std::string trace;
      CHILD_EXPECT(factor_traced(o, out, trace), c.F.c_str());
      CHILD_EXPECT(lines_starting(trace, "l=") != std::vector<std::string>{} &&
                       lines_starting(trace, "l=").back().find(" u=0") != std::string::npos,
                   trace.c_str());
      CHILD_EXPECT(lines_starting(trace, "combinaison") == c.valid, c.F.c_str());
      CHILD_EXPECT(out.size() == c.valid.size() + 1, ("the factors of " + c.F).c_str());
      CHILD_EXPECT(is_product(out, *o.f), ("the product is F: " + c.F).c_str());
      if (gp) CHILD_EXPECT(gp_agrees<t_idpolintmod32>(c.F, 1000003, out), ("GP gives the same factors: " + c.F).c_str());
    }
    exit(0);
  });
}

// The dense tree lifted level by level on four workers and node by node on
// the calling thread gives the same nodes and cofactors: a child split
// before its parent, or two tasks on one node, would change them. The steps
// are deterministic on any data: random monic leaves, their products and
// random cofactors serve.
TEST(PolIntModBivFactorDeathTest, DenseTreeLevelsSideBySideAsNodeByNode) {
  expect_parallel_child_passes([](const char* home) {
    start_with(home);
    child_run(child_workers_setting(4).c_str(), 4);
    CHILD_EXPECT(t_cctx::getLocalCctx()->couldbeparallel(), "four workers");
    const uint64_t p = 1000003;
    std::mt19937 g(41);
    for (int r : {2, 3, 5, 8}) {
      const int K = 8;
      bivdense::t_tree tree;
      tree.node.resize((size_t)(2 * r - 1));
      tree.cofactor.resize(tree.node.size());
      for (int j = 0; j < r; ++j) {
        bivdense::t_bpol& leaf = tree.node[(size_t)tree.leaf(j)];
        leaf = bivdense::t_bpol(1 + (int)(g() % 3), K);
        for (uint32_t& c : leaf.c) c = (uint32_t)(g() % p);
        std::fill(leaf.row(leaf.nx), leaf.row(leaf.nx) + K, 0);
        leaf.row(leaf.nx)[0] = 1;
      }
      for (int k = r - 2; k >= 0; --k)
        tree.node[(size_t)k] = bivdense::mul(tree.node[(size_t)(2 * k + 1)], tree.node[(size_t)(2 * k + 2)], p);
      for (size_t k = 1; k < tree.node.size(); ++k) {
        tree.cofactor[k] = bivdense::t_bpol(std::max(tree.node[k].nx - 1, 0), K);
        for (uint32_t& c : tree.cofactor[k].c) c = (uint32_t)(g() % p);
      }
      // a root of twice the precision, as a lifting step has
      tree.node[0] = bivdense::cut(tree.node[0], 2 * K);
      for (uint32_t& c : tree.node[0].c) c = (c + (uint32_t)(g() % 7)) % (uint32_t)p;
      bivdense::t_tree both[2] = {tree, tree};
      bivdense::lift_tree_seq(both[0], p);
      bivdense::lift_tree_par(both[1], p);
      CHILD_EXPECT(both[0].node == both[1].node && both[0].cofactor == both[1].cofactor,
                   ("the same tree, r = " + std::to_string(r)).c_str());
      CHILD_EXPECT(!(both[0].node == tree.node), "the lifting changed the tree");
    }
    exit(0);
  });
}
