// The factorization entry of dense integer polynomials and the factorization
// of a coefficient: both reach the univariate factorization (its stand-in
// answers with its name until it lands, and no array), and a coefficient
// that does not become an integer polynomial is refused with 135. Run in a
// child: start-up is once per process.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "algebra/upoldintmp.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "runtime/capture.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

void setcell(__mpz_struct* c, long v) { mpz_set_si(c, v); }
void setcell(double& c, long v) { c = (double)v; }
template <class P>
coef x2minus1(t_variable* x) {
  P p;
  p.init_set0(x, 0, 2);
  setcell(*p.getcoef(0), -1);
  setcell(*p.getcoef(2), 1);
  return move2coef(p);
}

// What the call reports on the error stream, and whether it left both arrays null.
template <class F>
std::string reported(F f, bool& null) {
  t_idcommon *a = reinterpret_cast<t_idcommon*>(1), *b = a;
  zlk_seterrorflag(0);
  std::string s = capture_stderr([&] { f(a, b); });
  null = !a && !b;
  zlk_seterrorflag(0);
  return s;
}

void factorize(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x");
  bool null = false;
  coef p = x2minus1<t_polrdintmp>(&x);
  std::string s = reported([&](t_idcommon*& a, t_idcommon*& b) { coef_rec(p).factorize(ctx, &p, a, b); }, null);
  if (!(s.find("t_upoldintmp::factorize") != std::string::npos && null))
    child_fail(10, s);
  // a series polynomial in one variable: converted, then the same entry
  coef sp = coef_zero();
  polr_convert_to_coef(sp, coef2type<t_polrdintmp>(p));
  child_run("_modenum=NUMRATMP;", 11);
  s = reported([&](t_idcommon*& a, t_idcommon*& b) { polrdimm_factorize(ctx, &sp, a, b); }, null);
  child_check(s.find("t_upoldintmp::factorize") != std::string::npos && null, 12);
  // doubles: no integer polynomial, error 135
  coef d = x2minus1<t_polrddbl>(&x);
  s = reported([&](t_idcommon*& a, t_idcommon*& b) { coef_rec(d).factorize(ctx, &d, a, b); }, null);
  child_check(!s.empty() && s.find("t_upoldintmp::factorize") == std::string::npos && null, 13);
  annulcoef(&p), annulcoef(&sp), annulcoef(&d);
  exit(0);
}

}  // namespace

TEST(PolrFactorizeDeathTest, EntriesReachTheFactorization) { expect_child_passes(factorize); }
