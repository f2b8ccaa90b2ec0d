// Series evaluated over numerical vectors after the kernel's own start-up:
// random series in every representation and numeric mode through the
// whole-vector entries of the double, MPFR and exact families and through the compiled road, each
// against its terms summed here; and the contract of the row entries. Each
// check runs in a child whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "numeric/evaluators/vecnum_poleval.h"
#include "polynomials/poleval.h"
#include "runtime/containers/containers.h"
#include "numeric/evaluators/vecnum_evalpol.h"
#include "numeric/evaluators/vecnum_evalser.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "modes_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_serie* ser(const char* n) { return adrser(ctx(), n, 0); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 1); }

struct t_term {
  int c, a, b;
};
std::string text(const std::vector<t_term>& terms) {
  std::string s = "0";
  for (const t_term& t : terms)
    s += "+(" + std::to_string(t.c) + ")*x^(" + std::to_string(t.a) + ")*y^(" + std::to_string(t.b) + ")";
  return s;
}
std::complex<double> sum(const std::vector<t_term>& terms, std::complex<double> x, std::complex<double> y) {
  std::complex<double> r = 0;
  for (const t_term& t : terms) r += (double)t.c * std::pow(x, t.a) * std::pow(y, t.b);
  return r;
}
// The series s in the mode; the numeric leaves are reached through the dense
// recursive form.
std::string make(const std::string& mode, const std::string& s) {
  if (mode == "POLY" || mode == "POLP") return "_mode=" + mode + "$ s=" + s + "$";
  std::string r = "_mode=POLP$ u=" + s + "$ _mode=POLPV$ s=u*1$";
  if (mode == "POLYV") r += " _mode=POLYV$ s=s*1$";
  return r;
}
bool near(std::complex<double> a, std::complex<double> b, double tol) {
  return std::abs(a - b) <= tol * std::max(1.0, std::abs(b));
}
// The list (x, X), (y, Y) over vectors that stay the caller's.
list_vartabnum* bind(t_vecnum* X, t_vecnum* Y) {
  return cree_list_vartabnum(var("x"), 0, X, cree_list_vartabnum(var("y"), 0, Y, nullptr));
}
const t_vecnum_vtable& rec(short f) { return g_zlk_vecnum_vtable[f]; }

// Points whose powers are exact in doubles, so that the exact family can be
// compared bit for bit.
const int g_dyadic[][2] = {{1, 2}, {-1, 2}, {2, 1}, {-2, 1}, {1, 1}, {-1, 1}, {4, 1}};

void randomseries(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(131);
  std::uniform_int_distribution<int> coefs(-9, 9), exps(-2, 4), count(1, 25), pick(0, 6);
  std::uniform_real_distribution<double> coord(0.5, 1.5);
  constexpr uint32_t n = 7, many = 600;
  for (int round = 0; round < 8; ++round) {
    std::vector<t_term> terms((size_t)count(rng));
    for (t_term& t : terms) t = {coefs(rng), exps(rng), exps(rng)};
    terms.push_back({10, 1, 1});
    for (std::string mode : zlk_test_term_modes()) {
      // numeric leaves in one variable only: their products cannot be written yet
      const bool leaves = mode.size() == 5;
      std::vector<t_term> ts = terms;
      if (leaves)
        for (t_term& t : ts) t.b = 0;
      child_run(("_modenum=NUMDBL$ " + make(mode, text(ts))).c_str(), 3);
      // doubles: x real, y complex, one family
      t_vecnumdbl X(nullptr, many);
      t_vecnumzdbl Y(nullptr, many);
      for (uint32_t i = 0; i < many; ++i) {
        X.set(i, coord(rng));
        Y.set(i, complexe{coord(rng), coord(rng) - 1.0});
      }
      auto want = [&](uint32_t i) { return sum(ts, X.get(i), {Y.get(i).re, Y.get(i).im}); };
      t_vecnumdbl Xn(nullptr, n);
      t_vecnumzdbl Yn(nullptr, n);
      for (uint32_t i = 0; i < n; ++i) Xn.set(i, X.get(i)), Yn.set(i, Y.get(i));
      list_vartabnum* l = bind(&Xn, &Yn);
      t_vecnum* r = rec(IDF_VECDBL).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
      delete_list_vartabnum(l);
      child_check(r && r->getFlag() == IDF_VECZDBL && r->getSize() == n, 4);
      for (uint32_t i = 0; i < n; ++i) {
        const complexe z = static_cast<t_vecnumzdbl*>(r)->get(i);
        child_check(near({z.re, z.im}, want(i), 1e-12), 5);
      }
      r->Vdelete();
      // the compiled road over more points, bindings given in the other order;
      // a series without y is real on the real X, and its result too
      t_idcommon* c = evalcoef_tabnumfast(
          ctx(), ser("s"), cree_list_vartabnum(var("y"), 0, &Y, cree_list_vartabnum(var("x"), 0, &X, nullptr)),
          IDF_VECZDBL);
      child_check(c && c->getFlag() == (leaves ? IDF_VECDBL : IDF_VECZDBL) &&
                      static_cast<t_vecnum*>(c)->getSize() == many,
                  6);
      for (uint32_t i = 0; i < many; ++i) {
        const std::complex<double> v =
            leaves ? std::complex<double>(static_cast<t_vecnumdbl*>(c)->get(i))
                   : std::complex<double>(static_cast<t_vecnumzdbl*>(c)->get(i).re,
                                          static_cast<t_vecnumzdbl*>(c)->get(i).im);
        child_check(near(v, want(i), 1e-12), 7);
      }
      c->Vdelete();
      // MPFR: the series made again in the MPFR mode, its leaves MPFR polynomials
      child_run(("_modenum=NUMFPMP$ " + make(mode, text(ts))).c_str(), 13);
      {
        t_vecnumfpmp Xm(nullptr, n);
        t_vecnumzfpmp Ym(nullptr, n);
        for (uint32_t i = 0; i < n; ++i) {
          mpfr_set_d(&Xm.get(i), X.get(i), MPFR_RNDN);
          mpc_set_d_d(&Ym.get(i), Y.get(i).re, Y.get(i).im, MPC_RNDNN);
        }
        l = bind(&Xm, &Ym);
        r = rec(IDF_VECFPMP).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
        delete_list_vartabnum(l);
        child_check(r && r->getFlag() == IDF_VECZFPMP, 8);
        for (uint32_t i = 0; i < n; ++i) {
          const __mpc_struct& z = static_cast<t_vecnumzfpmp*>(r)->get(i);
          const std::complex<double> v{mpfr_get_d(mpc_realref(&z), MPFR_RNDN), mpfr_get_d(mpc_imagref(&z), MPFR_RNDN)};
          child_check(near(v, want(i), 1e-12), 9);
        }
        r->Vdelete();
      }
      // exact: rational points, the exact leaves of the rational mode
      child_run(("_modenum=NUMRATMP$ " + make(mode, text(ts))).c_str(), 10);
      t_vecnumratmp Xq(nullptr, n), Yq(nullptr, n);
      std::vector<double> xd(n), yd(n);
      for (uint32_t i = 0; i < n; ++i) {
        const int* p = g_dyadic[pick(rng)];
        const int* q = g_dyadic[pick(rng)];
        mpq_set_si(&Xq.get(i), p[0], (unsigned)p[1]);
        mpq_set_si(&Yq.get(i), q[0], (unsigned)q[1]);
        xd[i] = (double)p[0] / p[1];
        yd[i] = (double)q[0] / q[1];
      }
      l = bind(&Xq, &Yq);
      r = rec(t_vecnumratmp::getregisteredflag()).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
      delete_list_vartabnum(l);
      child_check(r && t_vecnumzratmp::issametype(r), 11);
      for (uint32_t i = 0; i < n; ++i) {
        const t_zratmp& z = static_cast<t_vecnumzratmp*>(r)->get(i);
        child_check(mpq_sgn(z.im) == 0 && mpq_get_d(z.re) == sum(ts, xd[i], yd[i]).real(), 12);
      }
      r->Vdelete();
    }
  }
  exit(0);
}
TEST(VecnumEvalDeathTest, RandomSeriesAgreeWithTheirTermsInEveryFamily) { expect_child_passes(randomseries); }

// The row entries add into their result; what no script input may do to them.
void entries(const char* home) {
  child_start_kernel(home, true);
  const short z = IDF_VECZDBL;
  // twice into one result: twice the values
  child_run("_mode=POLY$ s=1+2*x$", 3);
  t_vecnumdbl X(nullptr, 3);
  for (uint32_t i = 0; i < 3; ++i) X.set(i, (double)i);
  list_vartabnum* l = cree_list_vartabnum(var("x"), 0, &X, nullptr);
  t_vecnumzdbl r(nullptr, 3);
  std::vector<t_vecnum*> w;
  for (int k = 0; k < 4; ++k) w.push_back(new t_vecnumzdbl(nullptr, 3));
  for (int k = 0; k < 2; ++k) rec(z).evalcoef_tabnum_an[BH_POLY](ctx(), &r, w.data(), ser("s")->getcoef(), l);
  for (uint32_t i = 0; i < 3; ++i) child_check(r.get(i).re == 2.0 * (1 + 2 * i) && r.get(i).im == 0, 4);
  for (t_vecnum* v : w) v->Vdelete();
  delete_list_vartabnum(l);
  // empty vectors: an empty result
  t_vecnumdbl E(nullptr, 0);
  l = cree_list_vartabnum(var("x"), 0, &E, nullptr);
  t_vecnum* e = rec(IDF_VECDBL).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
  child_check(e && e->getSize() == 0, 5);
  e->Vdelete();
  delete_list_vartabnum(l);
  // a negative lowest degree at a zero element: floating infinities, no error
  child_run("_mode=POLPV$ s=1/x+x$", 6);
  l = cree_list_vartabnum(var("x"), 0, &X, nullptr);
  e = rec(IDF_VECDBL).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
  child_check(e && !zlk_errorflag() && !std::isfinite(static_cast<t_vecnumzdbl*>(e)->get(0).re) &&
                  static_cast<t_vecnumzdbl*>(e)->get(2).re == 2.5,
              7);
  e->Vdelete();
  delete_list_vartabnum(l);
  // exact zero to a negative power: division by zero, no result
  for (const char* mode : zlk_test_term_modes()) {
    child_run((std::string("_modenum=NUMRATMP$ _mode=") + mode + "$ s=x^-2+3$").c_str(), 8);
    t_vecnumratmp Q(nullptr, 2);
    mpq_set_si(&Q.get(0), 1, 1);
    l = cree_list_vartabnum(var("x"), 0, &Q, nullptr);
    child_check(raises(302, [&] {
                  e = rec(t_vecnumratmp::getregisteredflag()).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
                }) && !e,
                9);
    delete_list_vartabnum(l);
  }
  exit(0);
}
TEST(VecnumEvalDeathTest, EntriesAddIntoTheirResult) { expect_child_passes(entries); }

// The compiled evaluator on the multiprecision and exact vectors against the
// whole-vector road at the same points: two kernels, one value.
std::complex<double> zd(const coef& c) {
  complexe z{};
  child_check(zlk_vecnum_coef2elt(c, z), 40);
  return {z.re, z.im};
}
bool same(const t_zratmp& a, const coef& c) {
  t_zratmp b;
  allocate(b);
  coef2data(b, c);
  const bool r = mpq_equal(a.re, b.re) && mpq_equal(a.im, b.im);
  clear(b);
  return r;
}
// The value the compiled series gives at (x, y), read from a point of kind P.
template <class P, class F>
coef compiled_at(t_polevalsingle& e, F setpoint) {
  P p(nullptr, 2);
  setpoint(p);
  e.Veval(ctx(), nullptr, &p);
  return e.Vgeteval(ctx());
}

void compiledkinds(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(58);
  std::uniform_int_distribution<int> coefs(-9, 9), exps(-2, 4), count(1, 20), pick(0, 6), small(-5, 5);
  std::uniform_real_distribution<double> coord(0.5, 1.5);
  constexpr uint32_t n = 5;
  // x first: the bindings follow the series' order of variables
  t_variable* x = var("x");
  list_variable ly{var("y"), nullptr};
  list_variable lx{x, &ly};
  for (int round = 0; round < 5; ++round) {
    std::vector<t_term> terms((size_t)count(rng));
    for (t_term& t : terms) t = {coefs(rng), exps(rng), exps(rng)};
    terms.push_back({10, 1, 1});
    for (std::string mode : zlk_test_term_modes()) {
      std::vector<t_term> ts = terms;
      if (mode.size() == 5)
        for (t_term& t : ts) t.b = 0;
      // MPFR: x real, y complex
      child_run(("_modenum=NUMFPMP$ " + make(mode, text(ts))).c_str(), 3);
      t_vecnumfpmp X(nullptr, n);
      t_vecnumzfpmp Y(nullptr, n);
      for (uint32_t i = 0; i < n; ++i) {
        mpfr_set_d(&X.get(i), coord(rng), MPFR_RNDN);
        mpc_set_d_d(&Y.get(i), coord(rng), coord(rng) - 1.0, MPC_RNDNN);
      }
      list_vartabnum* l = bind(&X, &Y);
      t_vecnum* r = rec(IDF_VECFPMP).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
      delete_list_vartabnum(l);
      child_check(r != nullptr, 4);
      t_polevalsingle e;
      child_check(e.Vinit(ctx(), ser("s"), IDF_VECZFPMP, &lx, 2), 5);
      for (uint32_t i = 0; i < n; ++i) {
        coef v = compiled_at<t_vecnumzfpmp>(e, [&](t_vecnumzfpmp& p) {
          mpc_set_fr(&p.get(0), &X.get(i), MPC_RNDNN);
          mpc_set(&p.get(1), &Y.get(i), MPC_RNDNN);
        });
        coef w = zlk_vecnum_data2coef(r, i);
        child_check(near(zd(v), zd(w), 1e-13), 6);
        annulcoef(&v);
        annulcoef(&w);
      }
      r->Vdelete();
      // exact rationals, real and complex stacks, bit for bit
      child_run(("_modenum=NUMRATMP$ " + make(mode, text(ts))).c_str(), 7);
      t_vecnumratmp Xq(nullptr, n), Yq(nullptr, n);
      for (uint32_t i = 0; i < n; ++i) {
        const int* p = g_dyadic[pick(rng)];
        const int* q = g_dyadic[pick(rng)];
        mpq_set_si(&Xq.get(i), p[0], (unsigned)p[1]);
        mpq_set_si(&Yq.get(i), q[0], (unsigned)q[1]);
      }
      l = bind(&Xq, &Yq);
      r = rec(t_vecnumratmp::getregisteredflag()).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
      delete_list_vartabnum(l);
      child_check(r != nullptr, 8);
      t_polevalsingle eq, ez;
      child_check(eq.Vinit(ctx(), ser("s"), t_vecnumratmp::getregisteredflag(), &lx, 2), 9);
      child_check(ez.Vinit(ctx(), ser("s"), t_vecnumzratmp::getregisteredflag(), &lx, 2), 10);
      for (uint32_t i = 0; i < n; ++i) {
        const t_zratmp& want = static_cast<t_vecnumzratmp*>(r)->get(i);
        coef v = compiled_at<t_vecnumratmp>(eq, [&](t_vecnumratmp& p) {
          mpq_set(&p.get(0), &Xq.get(i));
          mpq_set(&p.get(1), &Yq.get(i));
        });
        coef w = compiled_at<t_vecnumzratmp>(ez, [&](t_vecnumzratmp& p) {
          mpq_set(p.get(0).re, &Xq.get(i));
          mpq_set(p.get(1).re, &Yq.get(i));
        });
        child_check(same(want, v) && same(want, w), 11);
        annulcoef(&v);
        annulcoef(&w);
      }
      r->Vdelete();
      // integers: non-negative powers only, integer points
      std::vector<t_term> pos = ts;
      for (t_term& t : pos) t.a = std::abs(t.a), t.b = std::abs(t.b);
      child_run(("_modenum=NUMRATMP$ " + make(mode, text(pos))).c_str(), 12);
      t_vecnumratmp Xi(nullptr, 1), Yi(nullptr, 1);
      const int xi = small(rng), yi = small(rng);
      mpq_set_si(&Xi.get(0), xi, 1);
      mpq_set_si(&Yi.get(0), yi, 1);
      l = bind(&Xi, &Yi);
      r = rec(t_vecnumratmp::getregisteredflag()).evalcoef_vecnum(ctx(), ser("s")->getcoef(), l);
      delete_list_vartabnum(l);
      t_polevalsingle ei;
      child_check(r && ei.Vinit(ctx(), ser("s"), t_vecnumintmp::getregisteredflag(), &lx, 2), 13);
      coef v = compiled_at<t_vecnumintmp>(ei, [&](t_vecnumintmp& p) {
        mpz_set_si(&p.get(0), xi);
        mpz_set_si(&p.get(1), yi);
      });
      child_check(same(static_cast<t_vecnumzratmp*>(r)->get(0), v), 14);
      annulcoef(&v);
      r->Vdelete();
    }
  }
  // the integer grid: x + 10y over {0,1,2} x {0,1}, the first variable fastest
  child_run("_modenum=NUMRATMP$ _mode=POLY$ s=x+10*y$", 15);
  const short f = t_vecnumintmp::getregisteredflag();
  t_polevalsingle e;
  child_check(e.Vinit(ctx(), ser("s"), f, &lx, 2), 16);
  t_vectorptr<t_vecnum*> g(2);
  g[0] = new t_vecnumintmp(nullptr, 3);
  g[1] = new t_vecnumintmp(nullptr, 2);
  for (int i = 0; i < 3; ++i) mpz_set_si(&static_cast<t_vecnumintmp*>(g[0])->get(i), i);
  for (int i = 0; i < 2; ++i) mpz_set_si(&static_cast<t_vecnumintmp*>(g[1])->get(i), i);
  t_vecnumintmp res(nullptr, 6);
  g_zlk_vecnum_vtable[f].poleval_evalgrid(ctx(), &e, g, &res);
  const int want[] = {0, 1, 2, 10, 11, 12};
  for (int i = 0; i < 6; ++i) child_check(mpz_cmp_si(&res.get(i), want[i]) == 0, 17);
  exit(0);
}
TEST(VecnumEvalDeathTest, CompiledAndWholeVectorRoadsAgreeInEveryKind) { expect_child_passes(compiledkinds); }

}  // namespace
