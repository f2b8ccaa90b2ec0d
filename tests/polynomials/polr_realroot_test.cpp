// Real-root isolation on (0, 1): the worked cases, the parallel entries
// against the sequential ones, the early-stop shift against the full one, and
// random polynomials with known rational roots, each of which must lie in
// exactly one of the disjoint intervals found. Run in a child of a started
// kernel: the parallel entries post tasks to its scheduler.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <mpfr.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "polynomials/polr_realroot.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {



t_polrdintmp intpoly(t_variable* v, const std::vector<long>& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set_si(*p.getcoef((int)d), c[d]);
  return p;
}
std::vector<long> values(const t_polrdintmp& p) {
  std::vector<long> r;
  for (int d = 0; d <= p.getdegreemax(); ++d) r.push_back(mpz_get_si(*p.getcoef(d)));
  return r;
}

// The intervals of a list as rationals, emptied from it, sorted by lower bound.
struct t_iv {
  mpq_class lo, hi;
};
std::vector<t_iv> take(stlifo_singleconsumer& l, bool sort = true) {
  std::vector<t_iv> r;
  for (objlist2* n = tlifo_singleconsumer_popall(&l); n;) {
    auto* b = static_cast<t_realroot_borne_ratmp*>(n);
    n = n->m_next.load();
    r.push_back({mpq_class(b->lo), mpq_class(b->hi)});
    mpq_clear(b->lo), mpq_clear(b->hi);
    delete b;
  }
  if (sort) std::sort(r.begin(), r.end(), [](const t_iv& a, const t_iv& b) { return a.lo < b.lo; });
  return r;
}
std::string show(const std::vector<t_iv>& v) {
  std::string s;
  for (auto& i : v) s += " [" + i.lo.get_str() + ", " + i.hi.get_str() + "]";
  return s;
}
bool same(const std::vector<t_iv>& a, const std::vector<t_iv>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].lo != b[i].lo || a[i].hi != b[i].hi) return false;
  return true;
}

// Both entries on p over (lo, hi): the sets must agree; the sequential one
// pushes in increasing order of t.
int isolate_both(t_cctx* ctx, const t_polrdintmp& p, const mpq_class& lo, const mpq_class& hi, int side,
                 double width, std::vector<t_iv>& out) {
  stlifo_singleconsumer a, b;
  tlifo_singleconsumer_init2(&a), tlifo_singleconsumer_init2(&b);
  const int na = polrd_realroot_inzeroone(ctx, p, a, lo.get_mpq_t(), hi.get_mpq_t(), side, width);
  const int nb = polrd_realroot_inzeroone_seq(ctx, p, b, lo.get_mpq_t(), hi.get_mpq_t(), side, width);
  std::vector<t_iv> pa = take(a), pb = take(b, false);
  // the list is last in, first out: the sequential pushes read backwards
  std::reverse(pb.begin(), pb.end());
  std::vector<t_iv> sorted = pb;
  std::sort(sorted.begin(), sorted.end(), [](const t_iv& x, const t_iv& y) { return x.lo < y.lo; });
  if (side > 0 && !same(pb, sorted)) child_fail(20, "sequential order:" + show(pb));
  if (na != nb || !same(pa, sorted)) child_fail(21, "parallel" + show(pa) + " sequential" + show(sorted));
  if (na != (int)pa.size()) child_fail(22, "count " + std::to_string(na) + " for" + show(pa));
  out = pa;
  return na;
}

void check_worked_cases(t_cctx* ctx, t_variable* x) {
  t_polrdintmp p = intpoly(x, {-2, 0, 16});
  std::vector<t_iv> r;
  struct {
    int side;
    double width;
    const char* lo;
    const char* hi;
  } const rows[] = {
      {1, -1, "1", "2"},
      {1, 0.001, "181/128", "1449/1024"},
      {-1, -1, "-2", "-1"},
  };
  for (auto& row : rows) {
    if (isolate_both(ctx, p, 0, 4, row.side, row.width, r) != 1 || r[0].lo != mpq_class(row.lo) ||
        r[0].hi != mpq_class(row.hi))
      child_fail(30, "16t^2-2:" + show(r));
  }
  // width 0: down to 2^-52
  isolate_both(ctx, p, 0, 4, 1, 0, r);
  if (r.size() != 1 || mpq_class(r[0].hi - r[0].lo).get_d() > std::ldexp(1.0, -52) || r[0].lo * r[0].lo > 2 ||
      r[0].hi * r[0].hi < 2)
    child_fail(31, "width 0:" + show(r));
  p.clear();
  // (x - 1)(x - 2)(4x - 7) on (0, 16): three roots hit exactly
  p = intpoly(x, {-14, 464, -4864, 16384});
  if (isolate_both(ctx, p, 0, 16, 1, -1, r) != 3 || r[0].lo != 1 || r[0].hi != 1 || r[1].lo != mpq_class(7, 4) ||
      r[1].hi != mpq_class(7, 4) || r[2].lo != 2 || r[2].hi != 2)
    child_fail(32, "three points:" + show(r));
  p.clear();
  // an error raised meanwhile (as by a worker of a parallel loop) ends the
  // subdivision: neither entry lists an interval
  p = intpoly(x, {-14, 464, -4864, 16384});
  for (bool par : {true, false}) {
    stlifo_singleconsumer l;
    tlifo_singleconsumer_init2(&l);
    zlk_seterrorflag(1);
    const mpq_class lo(0), hi(16);
    const int n = par ? polrd_realroot_inzeroone(ctx, p, l, lo.get_mpq_t(), hi.get_mpq_t(), 1, -1)
                      : polrd_realroot_inzeroone_seq(ctx, p, l, lo.get_mpq_t(), hi.get_mpq_t(), 1, -1);
    zlk_seterrorflag(0);
    const std::vector<t_iv> r = take(l);
    if (n != 0 || !r.empty()) child_fail(34, std::string(par ? "parallel" : "sequential") + " after an error:" + show(r));
  }
  p.clear();
  // no positive root, and the zero polynomial
  for (auto c : {std::vector<long>{1, 0, 3, 2}, std::vector<long>{-1, -5}, std::vector<long>{0, 0}}) {
    p = intpoly(x, c);
    if (isolate_both(ctx, p, 0, 1, 1, -1, r) != 0) child_fail(33, "one sign:" + show(r));
    p.clear();
  }
}

void check_bound_and_shifts(t_cctx* ctx, t_variable* x) {
  t_polrdintmp p = intpoly(x, {-14, 29, -19, 4});
  mpq_class bpos, bneg;
  polrd_compute_rootbound(p, bpos.get_mpq_t(), bneg.get_mpq_t());
  if (bpos != mpq_class(5, 2) || bneg != mpq_class(19, 4)) child_fail(40, "bounds " + bpos.get_str() + " " + bneg.get_str());
  p.clear();
  p = intpoly(x, {-2, 0, 1});
  polrd_realroot_taylorshift(ctx, p);
  if (values(p) != std::vector<long>{-1, 2, 1}) child_fail(41, "taylorshift");
  p.clear();
  // exact values at rational points, zero coefficients and any denominator
  std::mt19937 gen(43);
  for (int k = 0; k < 200; ++k) {
    std::vector<long> c(1 + gen() % 30);
    for (auto& v : c) v = gen() % 3 ? (long)(gen() % 2001) - 1000 : 0;
    mpq_class at(mpz_class((long)(gen() % 4001) - 2000), mpz_class(gen() % 2 ? 1 + gen() % 97 : 1UL << (gen() % 60)));
    at.canonicalize();
    mpq_class want = 0, got;
    for (size_t d = c.size(); d-- > 0;) want = want * at + c[d];
    t_polrdintmp a = intpoly(x, c);
    polrd_realroot_evalbound(ctx, a, at.get_mpq_t(), got.get_mpq_t());
    if (got != want) child_fail(43, "value at " + at.get_str() + ": " + got.get_str() + " for " + want.get_str());
    a.clear();
  }
  // the early-stop shift: the full count capped at 2; below 2 the same shift
  std::mt19937 rng(7);
  for (int k = 0; k < 300; ++k) {
    std::vector<long> c(1 + rng() % 7);
    for (auto& v : c) v = (long)(rng() % 11) - 5;
    t_polrdintmp a = intpoly(x, c), b = intpoly(x, c);
    polrd_realroot_taylorshift(ctx, a);
    const int full = polrd_realroot_signdescartes(ctx, a);
    const int early = polrd_realroot_taylorshift_with_signdescartes(ctx, b);
    const std::vector<long> zero(c.size(), 0);
    if (early != std::min(full, 2) || values(b) != (early < 2 ? values(a) : zero)) child_fail(42, "early-stop shift");
    a.clear(), b.clear();
  }
}

// Random products of (q x - p) with distinct roots p/q in (0, 1), times a
// factor without real roots (of degree 128 in a few rounds, where the
// refinement decides signs on bounds first, once with a root at a bisection
// point): each root in exactly one of the disjoint intervals, the count the
// number of roots, a width met when asked.
void check_random(t_cctx* ctx, t_variable* x) {
  std::mt19937 rng(11);
  for (int k = 0; k < 40; ++k) {
    std::vector<mpq_class> roots;
    while (roots.size() < 1 + rng() % 4) {
      mpq_class r(1 + rng() % 15, 16 + rng() % 5);
      r.canonicalize();
      if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    }
    std::vector<mpz_class> c{1};
    auto mulby = [&](const std::vector<mpz_class>& f) {
      std::vector<mpz_class> n(c.size() + f.size() - 1, 0);
      for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = 0; j < f.size(); ++j) n[i + j] += c[i] * f[j];
      c = n;
    };
    if (k == 11 && std::find(roots.begin(), roots.end(), mpq_class(1, 2)) == roots.end()) roots.push_back(mpq_class(1, 2));
    for (auto& r : roots) mulby({-mpz_class(r.get_num()), r.get_den()});
    if (k % 2) mulby({3, 1, 2});
    if (k % 10 == 1)
      for (int j = 0; j < 64; ++j) mulby({1, 1, 1});
    t_polrdintmp p;
    p.init_set0(x, 0, (int)c.size() - 1);
    for (size_t d = 0; d < c.size(); ++d) mpz_set(*p.getcoef((int)d), c[d].get_mpz_t());
    const double width = k % 3 == 0 ? -1 : 1e-6;
    std::vector<t_iv> r;
    const int n = isolate_both(ctx, p, 0, 1, 1, width, r);
    p.clear();
    if (n != (int)roots.size()) child_fail(50, "count " + std::to_string(n) + ":" + show(r));
    for (size_t i = 0; i + 1 < r.size(); ++i)
      if (r[i].hi >= r[i + 1].lo) child_fail(51, "overlap:" + show(r));
    for (auto& root : roots) {
      int in = 0;
      for (auto& i : r) in += i.lo <= root && root <= i.hi;
      if (in != 1) child_fail(52, root.get_str() + " in" + show(r));
    }
    if (width > 0)
      for (auto& i : r)
        if (mpq_class(i.hi - i.lo).get_d() > width) child_fail(53, "width:" + show(r));
  }
}

// Interval coefficients: 16t^2 - 2 at 53 bits brackets sqrt 2 on both sides;
// a root close to a bisection point, at 12 bits, sets the abort flag.
t_polrdintfpmp fppoly(t_variable* v, const std::vector<const char*>& c, mpfr_prec_t prec) {
  t_polrdintfpmp p;
  p.init_set(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) {
    t_intfpmp& x = *p.getcoef((int)d);
    mpfr_init2(x.inf, prec), mpfr_init2(x.sup, prec);
    mpfr_set_str(x.inf, c[d], 10, MPFR_RNDD);
    mpfr_set_str(x.sup, c[d], 10, MPFR_RNDU);
  }
  return p;
}
void check_intervals(t_cctx* ctx, t_variable* x) {
  ctx->setMpfrBitPrecision(53);
  t_intfpmp lo, hi;
  allocate(lo), allocate(hi);
  mpfr_set_ui(lo.inf, 0, MPFR_RNDD), mpfr_set_ui(lo.sup, 0, MPFR_RNDU);
  mpfr_set_ui(hi.inf, 4, MPFR_RNDD), mpfr_set_ui(hi.sup, 4, MPFR_RNDU);
  t_polrdintfpmp p = fppoly(x, {"-2", "0", "16"}, 53);
  for (int side : {1, -1})
    for (double width : {-1.0, 1e-9}) {
      for (bool par : {true, false}) {
        std::atomic<bool> abort(false);
        stlifo_singleconsumer l;
        tlifo_singleconsumer_init2(&l);
        const int n = par ? polrd_realroot_inzeroone_float(ctx, p, l, lo, hi, side, width, abort)
                          : polrd_realroot_inzeroone_float_seq(ctx, p, l, lo, hi, side, width, abort);
        objlist2* node = tlifo_singleconsumer_popall(&l);
        if (n != 1 || abort || !node || node->m_next.load()) child_fail(60, "interval count");
        auto* b = static_cast<t_realroot_borne_intfpmp*>(node);
        const double s = side * std::sqrt(2.0);
        const double a = mpfr_get_d(b->lo.inf, MPFR_RNDD), e = mpfr_get_d(b->hi.sup, MPFR_RNDU);
        if (!(a <= s && s <= e) || (width > 0 && e - a > 1e-8) || (width < 0 && e - a > 4))
          child_fail(61, "sqrt 2 in [" + std::to_string(a) + ", " + std::to_string(e) + "]");
        tlifo_singleconsumer_push(&l, node);
        realroot_borne_clear<t_intfpmp>(&l);
        if (!tlifo_singleconsumer_isempty(&l)) child_fail(62, "list left");
      }
    }
  p.clear();
  // (2^20 t - 2^19 - 1)(4t - 1): a root 2^-20 right of the midpoint, whose
  // value there 12 bits cannot tell from zero
  ctx->setMpfrBitPrecision(12);
  p = fppoly(x, {"524289", "-3145732", "4194304"}, 12);
  mpfr_set_ui(hi.inf, 1, MPFR_RNDD), mpfr_set_ui(hi.sup, 1, MPFR_RNDU);
  for (bool par : {true, false}) {
    std::atomic<bool> abort(false);
    stlifo_singleconsumer l;
    tlifo_singleconsumer_init2(&l);
    par ? polrd_realroot_inzeroone_float(ctx, p, l, lo, hi, 1, -1, abort)
        : polrd_realroot_inzeroone_float_seq(ctx, p, l, lo, hi, 1, -1, abort);
    realroot_borne_clear<t_intfpmp>(&l);
    if (!abort) child_fail(63, "no abort at 12 bits");
  }
  p.clear();
  clear(lo), clear(hi);
}

void check_realroot(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  check_worked_cases(ctx, &x);
  check_bound_and_shifts(ctx, &x);
  check_random(ctx, &x);
  check_intervals(ctx, &x);
  exit(0);
}

}  // namespace

TEST(PolrRealrootStartupDeathTest, IsolationRefinementAndBounds) { expect_child_passes(check_realroot); }
