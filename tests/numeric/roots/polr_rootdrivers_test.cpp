// The real-root drivers as a script sees their answer: the worked cases, the
// order of the columns with and without parallel work (the same array on
// every run), random square-free polynomials with known rational roots, each
// in exactly one interval of the requested width, and the interval driver
// against the exact one (in the double modes too, on irrational roots), with
// its retries when a sign never decides. Run in
// a child of a started kernel: the halves run on its scheduler.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <mpfr.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "coef/coefvalue.h"
#include "numbers/mpfr/mpfr.h"
#include "numeric/roots/polr_rootdrivers.h"
#include "numeric/arrays/tableau.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// p = prod (den x - num) over the roots num/den, times x^z.
t_polrdintmp with_roots(t_variable* v, const std::vector<mpq_class>& roots, int z) {
  std::vector<mpz_class> c{1};
  for (const mpq_class& r : roots) {
    std::vector<mpz_class> n(c.size() + 1, 0);
    for (size_t i = 0; i < c.size(); ++i) {
      n[i + 1] += c[i] * r.get_den();
      n[i] -= c[i] * r.get_num();
    }
    c = n;
  }
  t_polrdintmp p;
  p.init_set0(v, z, z + (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set(*p.getcoef(z + (int)i), c[i].get_mpz_t());
  return p;
}
// The columns of an answer as (lower, upper) rationals; none for the
// constant 0. MPFR and double bounds are read exactly.
typedef std::vector<std::pair<mpq_class, mpq_class>> t_cols;
mpq_class value(const coef& c) {
  mpq_class q;
  if (c.flag == BH_DBL) {
    double d;
    coef2data(d, c);
    q = d;
  } else if (c.flag == BH_FPMP) {
    mpfr_get_q(q.get_mpq_t(), fpmpof(c));
  } else {
    coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q.get_mpq_t()), c);
  }
  return q;
}
t_cols columns(t_idcommon* a, int n) {
  t_cols r;
  auto* t = dynamic_cast<t_tableau*>(a);
  if (!t) {
    auto* k = dynamic_cast<t_constante*>(a);
    child_check(k && n == 0 && k->getcoef().flag == BH_ZERO, 30);
    return r;
  }
  child_check(t->getSize() == 2 * n, 31);
  for (int j = 0; j < n; ++j)
    r.emplace_back(value(static_cast<t_constante*>(t->getid(j))->getcoef()),
                   value(static_cast<t_constante*>(t->getid(n + j))->getcoef()));
  return r;
}
void drop(t_idcommon* a) {
  if (a) a->Vdelete();
}
t_cols exact(t_cctx* ctx, const t_polrdintmp& p, double w, int& n) {
  t_idcommon* a = nullptr;
  n = polrd_realroot(ctx, p, a, w);
  t_cols c = columns(a, n);
  drop(a);
  return c;
}
// The order a sequential run gives: negative roots increasing, positive
// roots decreasing, 0 last; each root in its own interval, no wider than w.
void check_columns(const t_cols& c, std::vector<mpq_class> roots, double w, int code) {
  std::vector<mpq_class> neg, pos;
  bool zero = false;
  for (auto& r : roots) {
    if (r < 0) neg.push_back(r);
    else if (r > 0) pos.push_back(r);
    else zero = true;
  }
  std::sort(neg.begin(), neg.end());
  std::sort(pos.rbegin(), pos.rend());
  std::vector<mpq_class> want = neg;
  want.insert(want.end(), pos.begin(), pos.end());
  if (zero) want.push_back(0);
  child_check(c.size() == want.size(), code);
  for (size_t j = 0; j < c.size(); ++j) {
    child_check(c[j].first <= want[j] && want[j] <= c[j].second, code + 1);
    if (w > 0) child_check(mpq_class(c[j].second - c[j].first).get_d() <= w, code + 2);
    if (j) child_check(c[j - 1].second < c[j].first || c[j].second < c[j - 1].first, code + 3);
  }
}

void drivers(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  child_run("_cpu=1;", 2);
  // worked cases, sequential
  {
    int n;
    t_polrdintmp p = with_roots(&x, {-1, 1}, 1);  // x^3 - x
    t_cols c = exact(ctx, p, -1, n);
    child_check(n == 3 && c == (t_cols{{-1, -1}, {1, 1}, {0, 0}}), 10);
    p.clear();
    t_polrdintmp m = with_roots(&x, {}, 4);  // x^4: the root 0 alone
    child_check(exact(ctx, m, -1, n) == (t_cols{{0, 0}}) && n == 1, 11);
    m.clear();
    t_polrdintmp q;
    q.init_set0(&x, 0, 2);
    mpz_set_si(*q.getcoef(0), 1), mpz_set_si(*q.getcoef(2), 1);  // x^2 + 1
    child_check(exact(ctx, q, -1, n).empty() && n == 0, 12);
    mpz_set_si(*q.getcoef(0), -2);  // x^2 - 2 at width 1e-6
    t_cols s = exact(ctx, q, 1e-6, n);
    child_check(n == 2 && s[0].second < 0 && s[1].first > 0, 13);
    for (auto& [lo, hi] : s) {
      const mpq_class a = lo * lo, b = hi * hi;
      child_check(mpq_class(hi - lo).get_d() <= 1e-6 && std::min(a, b) <= 2 && 2 <= std::max(a, b), 14);
    }
    q.clear();
  }
  // random roots: one array whatever the parallelism, on every run
  std::mt19937 g(105);
  std::uniform_int_distribution<int> num(-40, 40), den(1, 3), count(1, 6);
  for (int round = 0; round < 12; ++round) {
    std::vector<mpq_class> roots;
    for (int k = count(g); (int)roots.size() < k;) {
      mpq_class r(num(g), den(g));
      r.canonicalize();
      if (std::find(roots.begin(), roots.end(), r) == roots.end() && r != 0) roots.push_back(r);
    }
    const int z = round % 3 == 0;
    t_polrdintmp p = with_roots(&x, roots, z);
    if (z) roots.push_back(0);
    const double w = round % 2 ? 1e-3 : -1;
    int n;
    child_run("_cpu=1;", 3);
    const t_cols seq = exact(ctx, p, w, n);
    check_columns(seq, roots, w, 40);
    child_run(child_workers_setting(4).c_str(), 4);
    for (int again = 0; again < 4; ++again) child_check(exact(ctx, p, w, n) == seq, 45);
    // the interval driver on the same polynomial brackets the same roots
    t_polrdintfpmp f;
    f.init_set0(&x, p.getdegreemin(), p.getdegreemax());
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) {
      mpfr_set_z(f.getcoef(d)->inf, *p.getcoef(d), MPFR_RNDD);
      mpfr_set_z(f.getcoef(d)->sup, *p.getcoef(d), MPFR_RNDU);
    }
    child_run("_modenum=NUMFPMP;", 5);
    t_idcommon* a = nullptr;
    const int nf = polrd_realroot_float(ctx, f, a, w < 0 ? -1 : w);
    check_columns(columns(a, nf), roots, w, 50);
    drop(a);
    child_run("_modenum=NUMRATMP;", 6);
    f.clear();
    p.clear();
  }
  // double bounds enclose irrational and non-dyadic roots: each column has
  // a sign change of p (read exactly) and meets the exact column of its rank
  std::uniform_int_distribution<int> small(-9, 9), square(2, 30);
  for (int round = 0; round < 16; ++round) {
    // (a x^2 - b) with b/a no square, (3x + 7), and a few integer roots
    std::vector<mpz_class> c{1};
    auto times = [&](std::vector<mpz_class> f) {
      std::vector<mpz_class> n(c.size() + f.size() - 1, 0);
      for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = 0; j < f.size(); ++j) n[i + j] += c[i] * f[j];
      c = n;
    };
    std::vector<int> used;
    for (int k = 1 + round % 2; k > 0; --k) {
      int b = square(g);
      while (std::find(used.begin(), used.end(), b) != used.end() || (int)std::sqrt(b) * (int)std::sqrt(b) == b)
        b = square(g);
      used.push_back(b);
      times({-b, 0, 1});
    }
    times({7, 3});
    std::vector<int> ints;
    for (int k = round % 3; k > 0; --k) {
      const int r = small(g);
      if (r == 0 || std::find(ints.begin(), ints.end(), r) != ints.end()) continue;
      ints.push_back(r);
      times({-r, 1});
    }
    t_polrdintmp p;
    p.init_set0(&x, 0, (int)c.size() - 1);
    for (size_t i = 0; i < c.size(); ++i) mpz_set(*p.getcoef((int)i), c[i].get_mpz_t());
    auto at = [&](const mpq_class& t) {
      mpq_class v = 0;
      for (size_t i = c.size(); i-- > 0;) v = v * t + c[i];
      return sgn(v);
    };
    const double w = round % 4 == 3 ? 1e-3 : 0;
    int ne;
    child_run("_modenum=NUMRATMP;", 7);
    const t_cols ex = exact(ctx, p, w, ne);
    t_polrdintfpmp f;
    f.init_set0(&x, 0, p.getdegreemax());
    for (int d = 0; d <= p.getdegreemax(); ++d) {
      mpfr_set_z(f.getcoef(d)->inf, *p.getcoef(d), MPFR_RNDD);
      mpfr_set_z(f.getcoef(d)->sup, *p.getcoef(d), MPFR_RNDU);
    }
    for (const char* mode : {"_modenum=NUMDBL;", "_modenum=NUMQUAD;", "_modenum=NUMFPMP;"}) {
      child_run(mode, 8);
      t_idcommon* a = nullptr;
      const int nf = polrd_realroot_float(ctx, f, a, w);
      const t_cols fl = columns(a, nf);
      drop(a);
      child_check(nf == ne && fl.size() == ex.size(), 70);
      for (size_t j = 0; j < fl.size(); ++j) {
        child_check(at(fl[j].first) * at(fl[j].second) <= 0, 71);
        child_check(fl[j].first <= ex[j].second && ex[j].first <= fl[j].second, 72);
      }
    }
    child_run("_modenum=NUMRATMP;", 9);
    f.clear();
    p.clear();
  }
  // a sign that never decides: a few attempts, one line, and what the last one found
  {
    t_polrdintfpmp f;
    f.init_set0(&x, 0, 2);
    mpfr_set_si(f.getcoef(0)->inf, -1, MPFR_RNDD);
    mpfr_set_si(f.getcoef(0)->sup, 1, MPFR_RNDU);
    mpfr_set_si(f.getcoef(2)->inf, 1, MPFR_RNDD);
    mpfr_set_si(f.getcoef(2)->sup, 1, MPFR_RNDU);
    t_idcommon* a = nullptr;
    int nf = -1;
    const std::string out = capture_stdout([&] { nf = polrd_realroot_float(ctx, f, a, -1); });
    child_check(out == "racines manquantes possible\n", 60);
    child_check(nf >= 0 && (nf == 0) == (dynamic_cast<t_constante*>(a) != nullptr), 61);
    drop(a);
    f.clear();
  }
  exit(0);
}

}  // namespace

TEST(PolrRootdriversDeathTest, OrderWidthAndBothDrivers) { expect_child_passes(drivers); }
