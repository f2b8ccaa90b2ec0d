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
#include "language/interp/arbreid.h"
#include "numeric/vecnum_evalpol.h"
#include "numeric/vecnum_evalser.h"
#include "numeric/vecnumdbl.h"
#include "numeric/vecnummp.h"
#include "numeric/vecnumzq.h"
#include "runtime/cctx.h"
#include "runtime/listvar.h"
#include "series/serie.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"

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
    for (std::string mode : {"POLY", "POLP", "POLPV", "POLYV"}) {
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
  for (const char* mode : {"POLY", "POLP", "POLPV", "POLYV"}) {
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

}  // namespace
