// The result list of the real-root isolation: the sign of the side maps an
// interval to the negative axis, integer bounds are stored exactly in both
// node kinds, concurrent pushes all reach the consumer, and the power-of-two
// scalings round outward. Run in a child of a started kernel: the interval
// nodes take the context's precision.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <mpfr.h>
#include <algorithm>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>
#include "numbers/mp/mp.h"
#include "polynomials/polr_realroot.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// Every node of the list as a pair of rationals (exact for interval nodes
// whose bounds are points), the list emptied and the nodes released.
struct t_pair {
  mpq_class lo, hi;
  bool operator<(const t_pair& o) const { return lo < o.lo || (lo == o.lo && hi < o.hi); }
  bool operator==(const t_pair& o) const { return lo == o.lo && hi == o.hi; }
};
mpq_class point(const t_intfpmp& x, int code) {
  if (!mpfr_equal_p(x.inf, x.sup)) child_fail(code, "interval node is not a point");
  mpq_class q;
  mpfr_get_q(q.get_mpq_t(), x.inf);
  return q;
}
template <class B>
std::vector<t_pair> drain(stlifo_singleconsumer& l) {
  std::vector<t_pair> r;
  objlist2* head = tlifo_singleconsumer_popall(&l);
  for (objlist2* n = head; n; n = n->m_next.load()) {
    auto* b = static_cast<t_realroot_borne<B>*>(n);
    if constexpr (std::is_same_v<B, t_intfpmp>) r.push_back({point(b->lo, 10), point(b->hi, 11)});
    else r.push_back({mpq_class(b->lo), mpq_class(b->hi)});
  }
  // give the nodes back and let the clean-up free them
  for (objlist2* n = head; n;) {
    objlist2* next = n->m_next.load();
    tlifo_singleconsumer_push(&l, n);
    n = next;
  }
  realroot_borne_clear<B>(&l);
  if (!tlifo_singleconsumer_isempty(&l)) child_fail(12, "list left after clearing");
  std::sort(r.begin(), r.end());
  return r;
}

void push_rational(stlifo_singleconsumer& l, const mpq_class& lo, const mpq_class& hi, int side) {
  realroot_listeborne_add(&l, lo.get_mpq_t(), hi.get_mpq_t(), side);
}
void push_interval(stlifo_singleconsumer& l, const mpq_class& lo, const mpq_class& hi, int side) {
  t_intfpmp a, b;
  allocate(a), allocate(b);
  mpfr_set_q(a.inf, lo.get_mpq_t(), MPFR_RNDD), mpfr_set_q(a.sup, lo.get_mpq_t(), MPFR_RNDU);
  mpfr_set_q(b.inf, hi.get_mpq_t(), MPFR_RNDD), mpfr_set_q(b.sup, hi.get_mpq_t(), MPFR_RNDU);
  realroot_listeborne_add(&l, a, b, side);
  clear(a), clear(b);
}

// The four push forms on the sign table: [1/2, 1] (the int forms on [2, 5]),
// sides -1, +1 and 0, and the degenerate interval [0, 0] of the int forms.
void check_signs() {
  const struct {
    int side;
    bool neg;
  } sides[] = {{-1, true}, {1, false}, {0, false}, {-7, true}, {3, false}};
  for (const auto& s : sides) {
    const mpq_class lo(1, 2), hi(1);
    const t_pair want = s.neg ? t_pair{-hi, -lo} : t_pair{lo, hi};
    const t_pair wanti = s.neg ? t_pair{-5, -2} : t_pair{2, 5};
    stlifo_singleconsumer l;
    tlifo_singleconsumer_init2(&l);
    push_rational(l, lo, hi, s.side);
    if (drain<__mpq_struct[1]>(l) != std::vector<t_pair>{want}) child_fail(20, "rational, side " + std::to_string(s.side));
    push_interval(l, lo, hi, s.side);
    if (drain<t_intfpmp>(l) != std::vector<t_pair>{want}) child_fail(21, "interval, side " + std::to_string(s.side));
    realroot_listeborne_add<__mpq_struct[1]>(&l, 2, 5, s.side);
    if (drain<__mpq_struct[1]>(l) != std::vector<t_pair>{wanti}) child_fail(22, "rational int, side " + std::to_string(s.side));
    realroot_listeborne_add<t_intfpmp>(&l, 2, 5, s.side);
    if (drain<t_intfpmp>(l) != std::vector<t_pair>{wanti}) child_fail(23, "interval int, side " + std::to_string(s.side));
    realroot_listeborne_add<__mpq_struct[1]>(&l, 0, 0, s.side);
    if (drain<__mpq_struct[1]>(l) != std::vector<t_pair>{{0, 0}}) child_fail(24, "rational [0, 0]");
    realroot_listeborne_add<t_intfpmp>(&l, 0, 0, s.side);
    if (drain<t_intfpmp>(l) != std::vector<t_pair>{{0, 0}}) child_fail(24, "interval [0, 0]");
  }
  // the extreme ints: negating INT_MIN stays exact
  stlifo_singleconsumer l;
  tlifo_singleconsumer_init2(&l);
  realroot_listeborne_add<__mpq_struct[1]>(&l, INT32_MIN, INT32_MAX, -1);
  const std::vector<t_pair> r = drain<__mpq_struct[1]>(l);
  if (r.size() != 1 || r[0].lo != -mpq_class(INT32_MAX) || r[0].hi != -mpq_class(INT32_MIN))
    child_fail(25, "INT_MIN negated");
  // clearing an empty list does nothing
  realroot_borne_clear<t_intfpmp>(&l);
  if (!tlifo_singleconsumer_isempty(&l)) child_fail(26, "empty list cleared");
}

// Eight threads push 500 nodes each through one form; the consumer gets every
// node exactly once.
template <class B, class F>
void check_concurrent(const char* name, F push) {
  constexpr int kThreads = 8, kEach = 500;
  stlifo_singleconsumer l;
  tlifo_singleconsumer_init2(&l);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) push(l, t * kEach + i);
    });
  for (auto& th : threads) th.join();
  const std::vector<t_pair> r = drain<B>(l);
  bool ok = r.size() == (size_t)kThreads * kEach;
  for (size_t i = 0; ok && i < r.size(); ++i) ok = r[i].lo == (int)i && r[i].hi == (int)i + 1;
  if (!ok) child_fail(30, std::string(name) + ": " + std::to_string(r.size()) + " nodes");
}

void check_scalings(t_cctx* ctx) {
  ctx->setMpfrBitPrecision(53);
  t_intfpmp x, r;
  allocate(x), allocate(r);
  mpfr_set_ui(x.inf, 1, MPFR_RNDD), mpfr_set_ui(x.sup, 3, MPFR_RNDU);
  zlk_scalbn(r, x, 4);
  if (mpfr_cmp_ui(r.inf, 16) != 0 || mpfr_cmp_ui(r.sup, 48) != 0) child_fail(40, "[1,3]*2^4");
  zlk_scalbn(x, x, -1);  // in place, and downward
  if (mpfr_cmp_d(x.inf, 0.5) != 0 || mpfr_cmp_d(x.sup, 1.5) != 0) child_fail(41, "[1,3]*2^-1 in place");
  // into a narrower record the bounds round outward: 2^53 + 1 at 8 bits
  mpfr_set_prec(r.inf, 8), mpfr_set_prec(r.sup, 8);
  mpfr_set_ui(x.inf, 255, MPFR_RNDD), mpfr_set_ui(x.sup, 257, MPFR_RNDU);
  zlk_scalbn(r, x, 1);  // [510, 514] at 8 bits: [510, 516]
  if (mpfr_cmp_ui(r.inf, 510) > 0 || mpfr_cmp_ui(r.sup, 514) < 0 || mpfr_cmp_ui(r.sup, 516) != 0)
    child_fail(42, "outward rounding at 8 bits");
  clear(x), clear(r);

  const struct {
    const char* x;
    int e;
    const char* r;
  } rows[] = {{"5", 3, "40"}, {"-5", 3, "-40"}, {"0", 100, "0"}, {"3", 64, "55340232221128654848"}, {"-41", -3, "-5"}};
  for (const auto& row : rows) {
    mpz_class a(row.x), b;
    zlk_scalbn(b.get_mpz_t(), a.get_mpz_t(), row.e);
    if (b != mpz_class(row.r)) child_fail(43, std::string(row.x) + " * 2^" + std::to_string(row.e));
  }
}

void check_bounds(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  ctx->setMpfrBitPrecision(64);
  check_signs();
  check_concurrent<__mpq_struct[1]>("rational", [](stlifo_singleconsumer& l, int i) {
    push_rational(l, mpq_class(i), mpq_class(i + 1), 1);
  });
  check_concurrent<t_intfpmp>("interval", [](stlifo_singleconsumer& l, int i) {
    push_interval(l, mpq_class(-i - 1), mpq_class(-i), -1);
  });
  check_concurrent<__mpq_struct[1]>("rational int", [](stlifo_singleconsumer& l, int i) {
    realroot_listeborne_add<__mpq_struct[1]>(&l, i, i + 1, 0);
  });
  check_concurrent<t_intfpmp>("interval int", [](stlifo_singleconsumer& l, int i) {
    realroot_listeborne_add<t_intfpmp>(&l, -i - 1, -i, -1);
  });
  check_scalings(ctx);
  exit(0);
}

}  // namespace

TEST(PolrRealrootBoundsStartupDeathTest, SignsConcurrentPushesAndScalings) { expect_child_passes(check_bounds); }
