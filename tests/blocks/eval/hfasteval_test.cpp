// The fast road of evaluation at a point against the terms: random series of
// homogeneous, d'Alembert and Fourier blocks (nested in recursive polynomials)
// are made by scripts, evaluated by coef_num in double mode, and compared with
// the sum of their terms computed here in long double. Start-up is once per
// process, so each case runs in a child.
#include <gtest/gtest.h>
#include <complex>
#include <random>
#include <string>
#include <vector>
#include "blocks/eval/hfasteval.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/eval/eval.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/block_random_testing.h"

namespace {
using zc = std::complex<long double>;
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
using block_random::t_term;
using block_random::terms_of;
using block_random::text;

struct t_point {
  std::vector<zc> v;
};

zc expected(const std::vector<t_term>& terms, const t_point& p) {
  zc r = 0;
  for (const t_term& t : terms) {
    zc m = (long double)t.c;
    for (size_t k = 0; k < t.e.size(); ++k) m *= std::pow(p.v[k], t.e[k]);
    r += m;
  }
  return r;
}
// coef_num of the named series at the point, as a complex number.
zc evaluated(const char* name, const std::vector<std::string>& names, const t_point& p) {
  list_varcoef* pairs = nullptr;
  for (size_t k = names.size(); k-- > 0;) {
    const zc z = p.v[k];
    coef v = z.imag() == 0 ? doublcoef((double)z.real()) : complcoef({(double)z.real(), (double)z.imag()});
    list_varcoef* c = cree_varcoef(adrvar(ctx(), names[k].c_str(), 1), v);
    c->next = pairs;
    pairs = c;
  }
  coef r = coef_num(ctx(), adrser(ctx(), name, 0), pairs);
  child_check(r.flag == BH_ZERO || r.flag == BH_DBL || r.flag == BH_ZDBL, 80);
  zc out = 0;
  if (r.flag == BH_DBL) out = coef_rec(r).coef2dbl(&r);
  if (r.flag == BH_ZDBL) {
    const complexe z = coef_rec(r).coef2zdbl(&r);
    out = zc(z.re, z.im);
  }
  annulcoef(&r);
  return out;
}
bool close(zc a, zc b, size_t n) {
  return std::abs(a - b) <= 1e-13L * (long double)(n + 1) * (1 + std::abs(b));
}
// Points with values k/4 (exact powers), one of them complex when asked.
t_point point(std::mt19937& g, size_t n, bool cplx) {
  t_point p;
  std::uniform_int_distribution<int> k(-8, 8);
  for (size_t i = 0; i < n; ++i) {
    int a = k(g);
    if (a == 0) a = 3;
    p.v.push_back(zc(a / 4.0L, 0));
  }
  if (cplx) p.v[g() % n] += zc(0, (k(g) | 1) / 4.0L);
  return p;
}

// Homogeneous blocks under dense recursive polynomials, dense and compacted,
// at real and complex points.
void homogeneous(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"a", "b", "c", "x", "y"};
  child_run("_info off$ inithomogene(3, 7)$ varhomogene(a, b, c)$", 2);
  std::mt19937 g(58);
  int code = 10;
  for (int compact = 0; compact <= 1; ++compact)
    for (int round = 0; round < 8; ++round, ++code) {
        const auto terms = terms_of(g, 3, 2, 7, -2, 3, 25);
        const std::string s = "_mode = POLP$ _homog_compact = " + std::to_string(compact) + "$ s = " +
                              text(terms, names) + "$ homogene(s)$";
        child_run(s.c_str(), code);
        for (bool cplx : {false, true}) {
          const t_point p = point(g, names.size(), cplx);
          const zc want = expected(terms, p), got = evaluated("s", names, p);
          if (!close(got, want, terms.size()))
            child_fail(code, s + " gives " + std::to_string((double)got.real()) + " not " +
                                 std::to_string((double)want.real()));
        }
      }
  exit(0);
}
TEST(HfastevalDeathTest, HomogeneousBlocksAgreeWithTheirTerms) { expect_child_passes(homogeneous); }

// Series without blocks take the same road: sparse and dense recursive
// polynomials with negative degrees.
void recursive(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"x", "y", "z"};
  std::mt19937 g(8558);
  int code = 10;
  for (const char* mode : {"POLP", "POLY"})
    for (int round = 0; round < 8; ++round, ++code) {
      const auto terms = terms_of(g, 0, 3, 0, -3, 4, 30);
      const std::string s = std::string("_mode = ") + mode + "$ s = " + text(terms, names) + "$";
      child_run(s.c_str(), code);
      const t_point p = point(g, names.size(), round % 2 == 1);
      if (!close(evaluated("s", names, p), expected(terms, p), terms.size())) child_fail(code + 40, s);
    }
  exit(0);
}
TEST(HfastevalDeathTest, RecursiveSeriesAgreeWithTheirTerms) { expect_child_passes(recursive); }

// d'Alembert blocks: monomials of the class (alternating sum -1, odd in w)
// under an outer variable.
void dalembert(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"z1", "z1b", "w", "wb", "x"};
  child_run("_info off$ _mode = POLP$ u = z1 + z1b + w + wb$ varconj((z1, z1b))$ varconj((w, wb))$"
            "inithdal(4, 9)$ varhdal(z1, z1b, w, wb)$ paritehdal(w)$", 2);
  std::mt19937 g(5858);
  for (int round = 0; round < 8; ++round) {
    const std::vector<t_term> terms = block_random::dalembert_terms(g, 12);
    const std::string s = "s = " + text(terms, names) + "$ hdal(s)$";
    child_run(s.c_str(), 10 + round);
    // values for z1, w and x; the conjugates take the conjugate values
    t_point pt = point(g, names.size(), round % 2 == 1);
    pt.v[1] = std::conj(pt.v[0]);
    pt.v[3] = std::conj(pt.v[2]);
    const t_point given = {{pt.v[0], pt.v[2], pt.v[4]}};
    if (!close(evaluated("s", {"z1", "w", "x"}, given), expected(terms, pt), terms.size())) child_fail(30 + round, s);
  }
  exit(0);
}
TEST(HfastevalDeathTest, DalembertBlocksAgreeWithTheirTerms) { expect_child_passes(dalembert); }

// Fourier blocks with negative degrees, one or two of them under an outer
// variable (descriptors shared or not).
void fourier(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"x", "y", "t"};
  child_run("_info off$ _mode = POLP$ initcf((x, -2, 2), (y, -1, 1))$", 2);
  std::mt19937 g(585858);
  for (int round = 0; round < 8; ++round) {
    std::uniform_int_distribution<int> c(-9, 9), ex(-2, 2), ey(-1, 1);
    std::vector<t_term> p, q;
    for (int i = 0; i < 8; ++i) p.push_back({c(g) | 1, {ex(g), ey(g), 0}});
    for (int i = 0; i < 8; ++i) q.push_back({c(g) | 1, {ex(g), ey(g), 0}});
    const std::string s = "s = t^2*convcf(" + text(p, names) + ") + convcf(" + text(q, names) + ") + 3*t$";
    child_run(s.c_str(), 10 + round);
    std::vector<t_term> all = q;
    for (t_term t : p) {
      t.e[2] = 2;
      all.push_back(t);
    }
    all.push_back({3, {0, 0, 1}});
    const t_point pt = point(g, names.size(), round % 2 == 1);
    if (!close(evaluated("s", names, pt), expected(all, pt), all.size())) child_fail(30 + round, s);
  }
  exit(0);
}
TEST(HfastevalDeathTest, FourierBlocksAgreeWithTheirTerms) { expect_child_passes(fourier); }

// The evaluator's own life cycle: empty until a block coefficient is
// registered (even one whose blocks are all empty), and a rational fraction
// refused with 516 while the kernel lives on.
void lifecycle(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ inithomogene(2, 4)$ varhomogene(a, b)$ n = 3 + x$"
            "h = a*b + x*b^2$ homogene(h)$ fracvar(v)$ f = h/(1+v)$", 2);
  HomogFastEval* E = HDALfastevalstart();
  child_check(HDALfasteval_isempty(E) == 1, 3);
  list_varval* values = nullptr;
  HDALfastevalcreelistvarval(E, adrser(ctx(), "n", 0), &values, nullptr);
  child_check(HDALfasteval_isempty(E) == 1, 4);
  // the homogeneous cells leave the caller's list, the others stay
  values = cree_varval(adrvar(ctx(), "a", 0), 2, 0);
  values->next = cree_varval(adrvar(ctx(), "x", 0), 3, 0);
  values->next->next = cree_varval(adrvar(ctx(), "b", 0), 0.5, 0);
  HDALfastevalcreelistvarval(E, adrser(ctx(), "h", 0), &values, nullptr);
  child_check(HDALfasteval_isempty(E) == 0, 5);
  child_check(values && values->variable == adrvar(ctx(), "x", 0) && !values->next, 6);
  HDALfastevalupdatevarval(E, nullptr);
  child_check(!zlk_errorflag(), 7);
  delete_listvarval(values);
  values = nullptr;
  HDALfastevalend(E);
  child_check(child_printed("coef_num(h, (a, 2), (b, 0.5), (x, 3));") == "1.75", 8);
  E = HDALfastevalstart();
  child_check(raises(516, [&] { HDALfastevalcreelistvarval(E, adrser(ctx(), "f", 0), &values, nullptr); }), 9);
  HDALfastevalend(E);
  // through coef_num: the error, then the kernel goes on
  child_check(child_printed("coef_num(f, (a, 2), (b, 3), (x, 1), (v, 1));") == "error", 10);
  child_check(child_printed("coef_num(n, (x, 1));") == "4", 11);
  exit(0);
}
TEST(HfastevalDeathTest, RegistrationMarksBlocksAndRefusesFractions) { expect_child_passes(lifecycle); }

}  // namespace
