// The compiled evaluator after the kernel's own start-up: the nodes, powers
// and cells that every representation compiles to, the single-point and grid
// kernels, and random series evaluated through every road against their
// terms summed here. Start-up is once per process, so each check runs in a
// child whose exit code names the first failed step (90: internal error).
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numeric/evaluators/evaluators.h"
#include "numeric/vectors/vectors.h"
#include "polynomials/poleval.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/hooks/hooks.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "modes_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_serie* ser(const char* n) { return adrser(ctx(), n, 0); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 1); }

// A point of complex doubles.
t_vecnumzdbl* point(const std::vector<std::complex<double>>& x) {
  auto* v = new t_vecnumzdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, complexe{x[i].real(), x[i].imag()});
  return v;
}
std::complex<double> cell(t_polevalsingle& e, uint64_t i) {
  const complexe z = e.getstack<t_vecnumzdbl>().get(i);
  return {z.re, z.im};
}
std::complex<double> value(coef c) {
  std::complex<double> r = 0;
  if (c.flag == BH_DBL) {
    double d;
    memcpy(&d, c.data, sizeof d);
    r = d;
  } else if (c.flag == BH_ZDBL) {
    complexe z;
    memcpy(&z, c.data, sizeof z);
    r = {z.re, z.im};
  } else if (c.flag != BH_ZERO) {
    r = NAN;
  }
  annulcoef(&c);
  return r;
}
std::complex<double> at(t_polevalsingle& e, const std::vector<std::complex<double>>& x) {
  t_vecnumzdbl* p = point(x);
  e.Veval(ctx(), nullptr, p);
  p->Vdelete();
  return value(e.Vgeteval(ctx()));
}
bool near(std::complex<double> a, std::complex<double> b, double tol = 1e-13) {
  return std::abs(a - b) <= tol * std::max(1.0, std::abs(b));
}
std::vector<int> ints(const t_basicvector2<int>& a) { return std::vector<int>(a.getdata(), a.getdata() + a.getsize()); }

// One small series in every representation, and what it compiles to.
struct t_layout {
  const char* mode;
  const char* text;
  int kind;
  std::vector<int> puissvar, puisspres;
  std::vector<double> cells;  // cells 1 .. n
  bool dense;
  int boundcell, boundpower;  // a cell and the power entry bound to it
  double at, value;
};

// The statements that leave in s the series of text in mode. The numeric
// leaves are made from the dense recursive form, and the sparse ones from the
// dense leaves: a series of several variables cannot be written in POLYV yet.
std::string convert(const std::string& mode, const std::string& text) {
  if (mode == "POLY" || mode == "POLP") return "_mode=" + mode + "$ s=" + text + "$";
  std::string r = "_mode=POLP$ u=" + text + "$ _mode=POLPV$ s=u*1$";
  if (mode == "POLYV") r += " _mode=POLYV$ s=s*1$";
  return r;
}

const t_layout g_layouts[] = {
    {"POLYV", "3*x^2+5*x^7", BH_POLRSDBL, {0, 0}, {2, 5}, {5, 3}, false, 1, 1, 2, 652},
    {"POLY", "3*x^2+5*x^7", BH_POLY, {0, 0}, {2, 5}, {5, 3}, false, 2, 0, 2, 652},
    {"POLPV", "4+6*x^2", BH_POLRDDBL, {0, 0}, {0, 1}, {6, 0, 4}, true, 3, 0, 3, 58},
    {"POLP", "4+6*x^2", BH_POLP, {0, 0}, {0, 1}, {6, 0, 4}, true, 3, 0, 3, 58},
    {"POLYV", "x^-2", BH_POLRSDBL, {0}, {-2}, {1}, false, 1, 0, 2, 0.25},
    {"POLPV", "x^-2+x^-1", BH_POLRDDBL, {0, 0}, {-2, 1}, {1, 1}, true, 2, 0, 2, 0.75},
};

void layout(const char* home, const t_layout& t) {
  child_start_kernel(home, true);
  child_run(convert(t.mode, t.text).c_str(), 10);
  t_serie* s = ser("s");
  child_check(s->getpcoef()->flag == t.kind, 11);
  t_polevalsingle e;
  child_check(e.Vinit(ctx(), s, IDF_VECZDBL, nullptr, -1), 12);
  child_check(e.getnbvar() == 1 && e.getnbnodes() == 1 && e.isdense() == t.dense, 13);
  const t_polevalnode& n = e.getnode(0);
  child_check(n.begin() == 1 && n.end() == (int)t.cells.size() && n.result() == 0, 14);
  child_check(ints(e.getpuissvar()) == t.puissvar && ints(e.getpuisspres()) == t.puisspres, 15);
  for (size_t i = 0; i < t.cells.size(); ++i) child_check(cell(e, i + 1) == t.cells[i], 16);
  child_check(e.getpuissloc()[t.boundcell] == t.boundpower, 17);
  // two points, then the first again: nothing of one run stays in the next
  const double v1 = at(e, {t.at}).real();
  at(e, {1.5});
  child_check(v1 == t.value && at(e, {t.at}).real() == t.value, 18);
  // a number compiles to no node, with or without levels
  for (int levels : {0, 1}) {
    list_variable l{var("x"), nullptr};
    coef c = doublcoef(7.5);
    t_polevalsingle f;
    child_check(f.compile(ctx(), &c, IDF_VECZDBL, levels ? &l : nullptr, levels), 20);
    child_check(f.getnbnodes() == 0 && at(f, {2.0}) == 7.5, 21);
  }
  exit(0);
}

TEST(PolevalDeathTest, EveryRepresentationCompilesToTheSameNodes) {
  for (const t_layout& t : g_layouts) {
    SCOPED_TRACE(std::string(t.mode) + " " + t.text);
    expect_child_passes([&](const char* home) { layout(home, t); });
  }
}


// A block leaf evaluated to 2 - i by a stand-in block evaluator.
numeric twominusi(HomogFastEval*, const coef*) {
  numeric r;
  r.kind = 3;
  r.v.z = complexe{2.0, -1.0};
  return r;
}

void leaves_and_numbers(const char* home) {
  child_start_kernel(home, true);
  // a series made of one block leaf and no variable gets the leaf's value
  zlk_poleval_register_blockeval(twominusi);
  coef b = coef_zero();
  b.flag = BH_HOMOG;
  t_polevalsingle e;
  child_check(e.compile(ctx(), &b, IDF_VECZDBL, nullptr, 0), 10);
  child_check(e.getstacksize() == 1 && e.getnbleafhomog() == 1 && e.getleafloc(0) == 0, 11);
  child_check(at(e, {}) == std::complex<double>(2, -1), 12);
  zlk_poleval_register_blockeval(nullptr);
  // a kind without compile passes is a run-time error, and nothing more is compiled
  coef f = coef_zero();
  f.flag = (eBHTypeCoef)15;
  zlk_seterrorflag(0);
  t_polevalsingle g;
  child_check(!g.compile(ctx(), &f, IDF_VECZDBL, nullptr, 0) && zlk_errorflag(), 13);
  zlk_seterrorflag(0);
  // machine numbers as coefficients
  struct {
    int kind;
    double re, im;
    int flag;
    double back;
  } rows[] = {{2, 0.0, 0, BH_ZERO, 0}, {3, 1.0, NAN, BH_ZDBL, 1}, {3, 1.5, 0, BH_DBL, 1.5}, {3, 0, 0, BH_ZERO, 0},
              {2, -3.0, 0, BH_DBL, -3}};
  for (const auto& r : rows) {
    numeric v;
    v.kind = r.kind;
    if (r.kind == 2) v.v.d = r.re;
    else v.v.z = complexe{r.re, r.im};
    coef c = i_numeric_2_coef(v);
    child_check(c.flag == r.flag, 20);
    if (r.flag == BH_DBL) child_check(value(c) == r.back, 21);
    else annulcoef(&c);
  }
  exit(0);
}

TEST(PolevalDeathTest, BlockLeavesAndMachineNumbers) { expect_child_passes(leaves_and_numbers); }

// Compiling what the walk cannot serve stops with internal error 1000.
void missing_variable(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLYV$ s=1+x*y+y^2$", 3);
  list_variable l{var("y"), nullptr};
  t_polevalsingle e;
  e.Vinit(ctx(), ser("s"), IDF_VECZDBL, &l, 1);
  exit(4);
}
void dense_and_sparse(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLYV$ t=y+y^3$", 3);
  // 1 + (y + y^3) x in dense form, its coefficient a sparse polynomial
  coef p;
  polplein_allocate(&p, 0, 1, var("x"));
  *coef2polp(p).getcoef(0) = doublcoef(1.0);
  *coef2polp(p).getcoef(1) = copycoef(*ser("t")->getpcoef());
  list_variable ly{var("y"), nullptr};
  list_variable lx{var("x"), &ly};
  t_polevalsingle e;
  e.compile(ctx(), &p, IDF_VECZDBL, &lx, 2);
  exit(4);
}
TEST(PolevalDeathTest, UnservedSeriesAreInternalErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (auto* f : {missing_variable, dense_and_sparse}) {
    char dir[] = "/tmp/zlkchildXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    EXPECT_EXIT(f(dir), testing::ExitedWithCode(90), "");
  }
}

// ---- grids ----

t_vecnumzdbl* realvec(const std::vector<double>& x) {
  std::vector<std::complex<double>> z(x.begin(), x.end());
  return point(z);
}

void grids(const char* home) {
  child_start_kernel(home, true);
  t_variable* x = var("x");
  list_variable ly{var("y"), nullptr};
  list_variable lx{x, &ly};
  for (const char* mode : zlk_test_term_modes()) {
    child_run((std::string("_mode=") + mode + "$ s=x+10*y$ k=3$").c_str(), 3);
    t_polevalsingle e;
    child_check(e.Vinit(ctx(), ser("s"), IDF_VECZDBL, &lx, 2), 4);
    t_vectorptr<t_vecnum*> g(2);
    g[0] = realvec({0, 1, 2});
    g[1] = realvec({0, 1});
    t_vecnumzdbl r(nullptr, 6);
    g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgrid(ctx(), &e, g, &r);
    const double want[] = {0, 1, 2, 10, 11, 12};
    for (int i = 0; i < 6; ++i) child_check(r.get(i).re == want[i], 5);
    // a mask that selects nothing writes nothing
    t_basicvector<bool> none(6), one(6);
    for (int i = 0; i < 6; ++i) none[i] = false, one[i] = i == 4;
    t_vecnumzdbl m(nullptr, 6);
    for (int i = 0; i < 6; ++i) m.set(i, complexe{-1.0, 0});
    g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgridsparse(ctx(), &e, g, none, &m);
    for (int i = 0; i < 6; ++i) child_check(m.get(i).re == -1.0, 6);
    g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgridsparse(ctx(), &e, g, one, &m);
    for (int i = 0; i < 6; ++i) child_check(m.get(i).re == (i == 4 ? 11.0 : -1.0), 7);
  }
  // a number over two levels fills every point, or every selected one
  coef c = doublcoef(7.0);
  t_polevalsingle e;
  child_check(e.compile(ctx(), &c, IDF_VECZDBL, &lx, 2), 8);
  t_vectorptr<t_vecnum*> g(2);
  g[0] = realvec({0, 1, 2});
  g[1] = realvec({0, 1});
  t_vecnumzdbl r(nullptr, 6);
  g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgrid(ctx(), &e, g, &r);
  for (int i = 0; i < 6; ++i) child_check(r.get(i).re == 7.0, 9);
  t_basicvector<bool> odd(6);
  for (int i = 0; i < 6; ++i) odd[i] = i % 2;
  t_vecnumzdbl m(nullptr, 6);
  g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgridsparse(ctx(), &e, g, odd, &m);
  for (int i = 0; i < 6; ++i) child_check(m.get(i).re == (i % 2 ? 7.0 : 0.0), 10);
  exit(0);
}
TEST(PolevalDeathTest, GridsInResultOrder) { expect_child_passes(grids); }

// A result vector of another size than the grid is refused before anything
// is written.
void wrongsize(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLYV$ s=x+10*y$", 3);
  list_variable ly{var("y"), nullptr};
  list_variable lx{var("x"), &ly};
  t_polevalsingle e;
  e.Vinit(ctx(), ser("s"), IDF_VECZDBL, &lx, 2);
  t_vectorptr<t_vecnum*> g(2);
  g[0] = realvec({0, 1, 2});
  g[1] = realvec({0, 1});
  t_vecnumzdbl r(nullptr, 7);
  g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgrid(ctx(), &e, g, &r);
  exit(4);
}
TEST(PolevalDeathTest, GridOfAnotherSizeIsAnInternalError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char dir[] = "/tmp/zlkchildXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  EXPECT_EXIT(wrongsize(dir), testing::ExitedWithCode(90), "");
}

// ---- random series: every representation, at points and over grids ----

struct t_term {
  int c, a, b, d;
};
std::string text(const std::vector<t_term>& terms) {
  std::string s = "0";
  for (const t_term& t : terms)
    s += "+(" + std::to_string(t.c) + ")*x^(" + std::to_string(t.a) + ")*y^(" + std::to_string(t.b) + ")*z^(" +
         std::to_string(t.d) + ")";
  return s;
}
std::complex<double> sum(const std::vector<t_term>& terms, const std::complex<double> p[3]) {
  std::complex<double> r = 0;
  for (const t_term& t : terms) r += (double)t.c * std::pow(p[0], t.a) * std::pow(p[1], t.b) * std::pow(p[2], t.d);
  return r;
}

// Whether a numeric polynomial is met along the coefficients of lowest degree.
bool hasleaf(const coef& c) {
  if (coefkind_isnumpoly(c.flag)) return true;
  if (c.flag == BH_POLY) return hasleaf(coef2poly(c).getrootterm()->c);
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d)
      if (hasleaf(*p.getcoef(d))) return true;
  }
  return false;
}

void randomseries(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> coefs(-9, 9), exps(-2, 4), count(1, 30);
  std::uniform_real_distribution<double> coord(0.5, 1.5);
  t_variable* x = var("x");
  t_variable* y = var("y");
  list_variable lz{var("z"), nullptr};
  list_variable ly{y, &lz};
  list_variable lx{x, &ly};
  for (int round = 0; round < 12; ++round) {
    std::vector<t_term> terms((size_t)count(rng));
    for (t_term& t : terms) t = {coefs(rng), exps(rng), exps(rng), exps(rng)};
    // a term no other cancels keeps a series in x
    terms.push_back({10, 1, 1, 1});
    const std::complex<double> p[3] = {{coord(rng), coord(rng)}, {coord(rng), 0}, {coord(rng), -coord(rng)}};
    for (const char* mode : zlk_test_term_modes()) {
      // the numeric leaves of one variable only: products of several cannot
      // be written with them yet
      const bool leaves = mode[4] == 'V';
      if (leaves)
        for (t_term& t : terms) t.b = t.d = 0;
      const std::complex<double> want = sum(terms, p);
      child_run(convert(mode, text(terms)).c_str(), 3);
      child_check(!leaves || hasleaf(*ser("s")->getpcoef()), 7);
      t_polevalsingle e;
      child_check(e.Vinit(ctx(), ser("s"), IDF_VECZDBL, &lx, 3), 4);
      child_check(near(at(e, {p[0], p[1], p[2]}), want, 1e-12), 5);
      // the grid of the three coordinates and of 1 at every level
      t_vectorptr<t_vecnum*> g(3);
      for (int k = 0; k < 3; ++k) g[k] = point({p[k], 1.0});
      t_vecnumzdbl r(nullptr, 8);
      g_zlk_vecnum_vtable[IDF_VECZDBL].poleval_evalgrid(ctx(), &e, g, &r);
      for (int i = 0; i < 8; ++i) {
        const std::complex<double> q[3] = {i & 1 ? 1.0 : p[0], i & 2 ? 1.0 : p[1], i & 4 ? 1.0 : p[2]};
        const complexe z = r.get(i);
        child_check(near({z.re, z.im}, sum(terms, q), 1e-12), 6);
      }
    }
  }
  exit(0);
}
TEST(PolevalDeathTest, RandomSeriesAgreeWithTheirTermsInEveryMode) { expect_child_passes(randomseries); }

}  // namespace
