// Shared pieces of the multiply-accumulate tests: small Gaussian integers
// written into and read back from a live cell of every number type (exact in
// every kind), the product grid of the sparse classes, and a schoolbook
// reference product over exact integers.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>
#include "coef/coef_numtypes.h"
#include "numbers/common/common.h"
#include "polynomials/polr_testing.h"
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"

// A Gaussian integer: a real kind takes re only.
struct t_gi {
  long re = 0, im = 0;
  bool operator==(const t_gi& o) const { return re == o.re && im == o.im; }
  bool iszero() const { return re == 0 && im == 0; }
};
inline t_gi operator+(t_gi a, t_gi b) { return {a.re + b.re, a.im + b.im}; }
inline t_gi operator*(t_gi a, t_gi b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline std::ostream& operator<<(std::ostream& os, const t_gi& g) { return os << g.re << (g.im < 0 ? "" : "+") << g.im << "i"; }

template <class T>
inline constexpr bool num_iscomplex = std::is_same_v<T, complexe> || std::is_same_v<T, zquad> ||
                                      std::is_same_v<T, __mpc_struct[1]> || std::is_same_v<T, t_zintmp> ||
                                      std::is_same_v<T, t_zratmp>;

// A raw cell made live holding g (the imaginary part dropped by a real type).
inline void setnum(double& c, t_gi g) { c = (double)g.re; }
inline void setnum(complexe& c, t_gi g) { c = complexe{(double)g.re, (double)g.im}; }
inline void setnum(zquad& c, t_gi g) { c = zquad{(double)g.re, (double)g.im}; }
inline void setnum(t_dbiasinterval& c, t_gi g) { c = t_dbiasinterval{(double)g.re, (double)g.re}; }
inline void setnum(__mpz_struct (&c)[1], t_gi g) { mpz_init_set_si(c, g.re); }
inline void setnum(__mpq_struct (&c)[1], t_gi g) {
  mpq_init(c);
  mpq_set_si(c, g.re, 1);
}
inline void setnum(__mpfr_struct (&c)[1], t_gi g) {
  mpfr_init2(c, 90);
  mpfr_set_si(c, g.re, MPFR_RNDN);
}
inline void setnum(__mpc_struct (&c)[1], t_gi g) {
  mpc_init2(c, 90);
  mpc_set_si_si(c, g.re, g.im, MPC_RNDNN);
}
inline void setnum(t_zintmp& c, t_gi g) {
  mpz_init_set_si(c.re, g.re);
  mpz_init_set_si(c.im, g.im);
}
inline void setnum(t_zratmp& c, t_gi g) {
  mpq_init(c.re);
  mpq_init(c.im);
  mpq_set_si(c.re, g.re, 1);
  mpq_set_si(c.im, g.im, 1);
}

// The value of a cell holding a Gaussian integer; a non-integral rational, a
// wide interval or an inexact value fails the test.
inline long exactlong(double d) {
  EXPECT_EQ(d, (double)(long)d);
  return (long)d;
}
inline long exactlong(const __mpq_struct* q) {
  EXPECT_EQ(mpz_cmp_ui(mpq_denref(q), 1), 0);
  return mpz_get_si(mpq_numref(q));
}
inline t_gi getnum(const double& c) { return {exactlong(c), 0}; }
inline t_gi getnum(const complexe& c) { return {exactlong(c.re), exactlong(c.im)}; }
inline t_gi getnum(const zquad& c) { return {exactlong(c.re), exactlong(c.im)}; }
inline t_gi getnum(const t_dbiasinterval& c) {
  EXPECT_EQ(c.inf, c.sup);
  return {exactlong(c.inf), 0};
}
inline t_gi getnum(const __mpz_struct (&c)[1]) { return {mpz_get_si(c), 0}; }
inline t_gi getnum(const __mpq_struct (&c)[1]) { return {exactlong(c), 0}; }
inline t_gi getnum(const __mpfr_struct (&c)[1]) { return {exactlong(mpfr_get_d(c, MPFR_RNDN)), 0}; }
inline t_gi getnum(const __mpc_struct (&c)[1]) {
  return {exactlong(mpfr_get_d(mpc_realref(c), MPFR_RNDN)), exactlong(mpfr_get_d(mpc_imagref(c), MPFR_RNDN))};
}
inline t_gi getnum(const t_zintmp& c) { return {mpz_get_si(c.re), mpz_get_si(c.im)}; }
inline t_gi getnum(const t_zratmp& c) { return {exactlong(c.re), exactlong(c.im)}; }

// Terms by degree; zero values never stored.
typedef std::map<int, t_gi> t_gterms;

// dest + x*y over exact integers, every product (order above every degree) or
// those of degree at most order, and not below lowest.
inline t_gterms gfmacc(t_gterms dest, const t_gterms& x, const t_gterms& y, int64_t order = INT64_MAX,
                       int64_t lowest = INT64_MIN) {
  for (auto& [dx, a] : x)
    for (auto& [dy, b] : y) {
      const int64_t d = (int64_t)dx + dy;
      if (d > order || d < lowest) continue;
      dest[(int)d] = dest[(int)d] + a * b;
    }
  for (auto it = dest.begin(); it != dest.end();) it = it->second.iszero() ? dest.erase(it) : std::next(it);
  return dest;
}
// Only the real parts, for a real kind.
inline t_gterms realpart(t_gterms t) {
  for (auto it = t.begin(); it != t.end();) {
    it->second.im = 0;
    it = it->second.iszero() ? t.erase(it) : std::next(it);
  }
  return t;
}

// ---- sparse polynomials from and to term maps ----
template <class P>
void sbuild(P& p, t_variable* v, const t_gterms& t, int dmax) {
  p.init_set(v, dmax, (uint32_t)t.size());
  typename P::node_t* last = nullptr;
  for (auto& [d, g] : t) {
    last = p.insertnext(d, last);
    setnum(last->c, g);
  }
}
template <class P>
t_gterms sterms(const P& p) {
  t_gterms t;
  for (auto it = p.getiter(); it.end(); it.next()) t[it.getdegree()] = getnum(*it.getcoef());
  return t;
}
// Recorded highest degree as the sparse paths keep it: the last node's, 0 for
// an empty list.
template <class P>
int slastdeg(const P& p) {
  return p.getsafedegreemax();
}

// ---- dense polynomials ----
template <class P>
void dbuild(P& p, t_variable* v, const t_gterms& t) {
  if (t.empty()) {
    p.setempty();
    return;
  }
  p.init_set(v, t.begin()->first, t.rbegin()->first);
  for (int d = t.begin()->first; d <= t.rbegin()->first; ++d) {
    auto it = t.find(d);
    setnum(*p.getcoef(d), it == t.end() ? t_gi{} : it->second);
  }
}
template <class P>
t_gterms dterms(const P& p) {
  t_gterms t;
  for (auto it = p.getiter(); it.end(); it.next()) {
    const t_gi g = getnum(*it.getcoef());
    if (!g.iszero()) t[it.getdegree()] = g;
  }
  return t;
}

// Random terms: n distinct degrees from lo with gaps when gaps is set, a run
// otherwise; values in [-k, k] without zeros, with imaginary parts for a complex
// kind.
inline t_gterms randterms(std::mt19937& g, int n, int lo, bool gaps, bool cplx, int k = 4) {
  std::uniform_int_distribution<int> val(-k, k), step(1, 3);
  t_gterms t;
  int d = lo;
  for (int i = 0; i < n; ++i) {
    t_gi v{0, 0};
    while (v.iszero()) v = {val(g), cplx ? val(g) : 0};
    t[d] = v;
    d += gaps ? step(g) : 1;
  }
  if (gaps && n >= 2 && t.size() == (size_t)(t.rbegin()->first - t.begin()->first + 1)) {
    // every step drew 1: move the last term up to make a gap
    auto last = std::prev(t.end());
    const t_gi v = last->second;
    const int dl = last->first;
    t.erase(last);
    t[dl + 1] = v;
  }
  return t;
}

// v's degree truncated at order in the context while alive, with the first
// level of a truncated product.
#include <memory>
#include "series/trunc/trunc.h"
struct t_trunc {
  t_cctx& ctx;
  troncature g;
  alignas(16) int buf[64];
  std::unique_ptr<t_troncworkstack> W;
  t_trunc(t_cctx& c, t_variable* v, int order) : ctx(c) {
    cretronc_adr(&g, order, v);
    ctx.setTronc(&g);
    W.reset(new t_troncworkstack(ctx.getTroncwork(), buf));
  }
  ~t_trunc() {
    W.reset();
    ctx.setTronc(nullptr);
    deltronc(&g);
  }
};
