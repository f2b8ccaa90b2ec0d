// The real-root entries of the integer, rational and sparse kinds (the
// square-free part found by the gcd: a multiple root gives the answer of
// the simple one), and the complex-roots driver's own cases: the root 0 of
// a monomial without the root finder, and the root finder's error passed
// on with no arrays. Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numeric/roots/polr_rootdrivers.h"
#include "numeric/roots/polr_roots.h"
#include "numeric/arrays/tableau.h"
#include "polynomials/polr_convert.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

coef intpoly(t_variable* v, const std::vector<long>& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set_si(*p.getcoef((int)i), c[i]);
  p.remove0();
  return move2coef(p);
}
std::vector<long> mul(const std::vector<long>& a, const std::vector<long>& b) {
  std::vector<long> r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}
void polrd_copy_to_coef(coef& c, const t_polrdzdbl& p) {
  t_polrdzdbl q;
  copy(q, p);
  c = move2coef(q);
}
// The answer as text: the bounds column by column, "0" for the constant 0.
std::string shown(t_idcommon* a, int n) {
  std::string s = std::to_string(n) + ":";
  if (auto* t = dynamic_cast<t_tableau*>(a)) {
    for (int i = 0; i < t->getSize(); ++i) {
      const coef& c = static_cast<t_constante*>(t->getid(i))->getcoef();
      if (c.flag == BH_ZERO || c.flag == BH_INTMP || c.flag == BH_RATMP) {
        mpq_class q;
        coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q.get_mpq_t()), c);
        s += " " + q.get_str();
      } else {
        s += " kind" + std::to_string((int)c.flag);
      }
    }
  } else if (auto* k = dynamic_cast<t_constante*>(a)) {
    s += k->getcoef().flag == BH_ZERO ? " 0" : " ?";
  }
  if (a) a->Vdelete();
  return s;
}
std::string roots(t_cctx* ctx, coef c) {
  t_idcommon* a = nullptr;
  const int n = coef_rec(c).roots_interval_coef(ctx, &c, false, a, -1);
  annulcoef(&c);
  return shown(a, n);
}

void entries(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x");
  child_run("_cpu=1;", 2);
  // square-free parts: (x - 1)^2 as x - 1, x^2 (x - 1)^3 (x + 2)^2 as x (x - 1)(x + 2)
  const std::vector<long> xm1{-1, 1}, xp2{2, 1}, x1{0, 1};
  child_check(roots(ctx, intpoly(&x, mul(xm1, xm1))) == roots(ctx, intpoly(&x, xm1)), 10);
  child_check(roots(ctx, intpoly(&x, xm1)) == "1: 1 1", 11);
  const std::vector<long> simple = mul(mul(x1, xm1), xp2);
  const std::vector<long> multiple = mul(mul(mul(x1, x1), mul(mul(xm1, xm1), xm1)), mul(xp2, xp2));
  child_check(roots(ctx, intpoly(&x, multiple)) == roots(ctx, intpoly(&x, simple)), 12);
  child_check(roots(ctx, intpoly(&x, {0, -1, 0, 1})) == "3: -1 1 0 -1 1 0", 13);
  // (x^2 + 1)^2: none
  child_check(roots(ctx, intpoly(&x, {1, 0, 2, 0, 1})) == "0: 0", 14);
  // (1/2) x - 1/3: one interval around 2/3, rational bounds
  {
    t_polrdratmp p;
    p.init_set0(&x, 0, 1);
    mpq_set_si(*p.getcoef(0), -1, 3);
    mpq_set_si(*p.getcoef(1), 1, 2);
    coef c = move2coef(p);
    t_idcommon* a = nullptr;
    const int n = coef_rec(c).roots_interval_coef(ctx, &c, false, a, 1e-3);
    auto* t = dynamic_cast<t_tableau*>(a);
    child_check(n == 1 && t, 15);
    mpq_class lo, hi;
    coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(lo.get_mpq_t()), static_cast<t_constante*>(t->getid(0))->getcoef());
    coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(hi.get_mpq_t()), static_cast<t_constante*>(t->getid(1))->getcoef());
    child_check(lo <= mpq_class(2, 3) && mpq_class(2, 3) <= hi && mpq_class(hi - lo) <= mpq_class(1, 1000), 16);
    a->Vdelete();
    annulcoef(&c);
  }
  // the sparse twin gives the dense answer (its dense copy is numeric in POLYV)
  child_run("_mode=POLYV;", 3);
  {
    coef d = intpoly(&x, multiple);
    t_polrsintmp s;
    polrsimm_pleintocreu(s, coef2type<t_polrdintmp>(d));
    coef cs = move2coef(s);
    child_check(roots(ctx, cs) == roots(ctx, d), 17);
  }
  // complex roots: 5 x^4 is the root 0 four times, without the root finder;
  // the sparse twin the same
  {
    t_polrdzdbl m;
    m.init_set0(&x, 4, 4);
    m.getcoef(4)->re = 5;
    t_idcommon *r = nullptr, *e = nullptr, *f = nullptr;
    child_check(polrd_cplxroot_num(ctx, m, 0, r, e, f) == 4 && !zlk_errorflag(), 20);
    for (t_idcommon* t : {r, e, f}) {
      auto* a = dynamic_cast<t_tableau*>(t);
      child_check(a && a->getSize() == 4, 21);
      for (int i = 0; i < 4; ++i) child_check(static_cast<t_constante*>(a->getid(i))->getcoef().flag == BH_ZERO, 21);
      t->Vdelete();
    }
    // the sparse twin answers as the dense kind's slot does
    t_polrszdbl s;
    polrsimm_pleintocreu(s, m);
    coef cs = move2coef(s), cd = coef_zero();
    polrd_copy_to_coef(cd, m);
    auto slot = [&](coef& c) {
      t_idcommon *a = nullptr, *b = nullptr, *d = nullptr;
      zlk_seterrorflag(0);
      const int n = coef_rec(c).roots_num_coef(ctx, &c, false, 0, a, b, d);
      std::string t = std::to_string(n) + (zlk_errorflag() ? " error" : "");
      for (t_idcommon* o : {a, b, d}) t += " " + shown(o, n);
      zlk_seterrorflag(0);
      return t;
    };
    child_check(slot(cs) == slot(cd), 22);
    annulcoef(&cs), annulcoef(&cd);
    // the option flag warns, and answers the same
    const std::string w = capture_warnings([&] { child_check(polrd_cplxroot_num(ctx, m, true, 0, r, e, f) == 4, 23); });
    child_check(!w.empty(), 24);
    for (t_idcommon* t : {r, e, f}) t->Vdelete();
    m.clear();
  }
  exit(0);
}

}  // namespace

TEST(PolrRootentriesDeathTest, SquareFreePartsSparseTwinsAndComplexRoots) { expect_child_passes(entries); }
