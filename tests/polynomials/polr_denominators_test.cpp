// Denominators of rational polynomials: the running common multiple of the
// common-denominator entries (dense and sparse, integer kinds unchanged),
// the integer forms of one and of two polynomials, and the rational
// resultant entries that rest on them, in both orders. Run in a child: the
// entries are the started kernel's.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <cstdlib>
#include <utility>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_denominators.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef std::vector<std::pair<int, mpq_class>> t_q;  // (degree, value)
t_polrdratmp rat(t_variable* v, const t_q& t) {
  t_polrdratmp p;
  p.init_set0(v, t.front().first, t.back().first);
  for (auto& [d, q] : t) mpq_set(*p.getcoef(d), q.get_mpq_t());
  return p;
}
t_polrdintmp integer(t_variable* v, const std::vector<long>& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set_si(*p.getcoef((int)i), c[i]);
  return p;
}
std::vector<long> values(const t_polrdintmp& p) {
  std::vector<long> r;
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) r.push_back(mpz_get_si(*p.getcoef(d)));
  return r;
}
mpq_class value(const coef& c) {
  mpq_class q;
  coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q.get_mpq_t()), c);
  return q;
}
long running(t_cctx* ctx, long start, coef& c) {
  coef acc = intmp_ll2coef(start);
  coef_rec(c).ppcm_denominateur(ctx, &acc, &c);
  const long r = value(acc).get_num().get_si();
  annulcoef(&acc);
  return r;
}

void denominators(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x");
  const mpq_class half(1, 2), third(1, 3);
  // x/2 + x^2/3 and a zero cell between: 6 from 1, 12 from 4; the sparse twin
  // the same; an integer polynomial leaves any multiple as it is
  {
    t_polrdratmp p = rat(&x, {{1, half}, {2, 0}, {3, third}});
    t_polrsratmp s;
    polrsimm_pleintocreu(s, p);
    coef c = move2coef(p), cs = move2coef(s);
    child_check(running(ctx, 1, c) == 6 && running(ctx, 4, c) == 12 && running(ctx, 4, cs) == 12, 10);
    t_polrdintmp z = integer(&x, {1, 2});
    t_polrsintmp zs;
    polrsimm_pleintocreu(zs, z);
    coef cz = move2coef(z), czs = move2coef(zs);
    child_check(running(ctx, 5, cz) == 5 && running(ctx, 5, czs) == 5, 11);
    annulcoef(&c), annulcoef(&cs), annulcoef(&cz), annulcoef(&czs);
  }
  // x/2 + 1/3 -> 3x + 2; x - 1/2 and x + 1/3 over L = 6 -> 6x - 3, 6x + 2
  {
    t_polrdratmp p = rat(&x, {{0, third}, {1, half}});
    t_polrdintmp i;
    polrd_normalize_den1(ctx, i, p);
    child_check(values(i) == (std::vector<long>{2, 3}), 20);
    i.clear(), p.clear();
    t_polrdratmp a = rat(&x, {{0, -half}, {1, 1}}), b = rat(&x, {{0, third}, {1, 1}});
    t_polrdintmp A, B;
    mpz_t L;
    mpz_init(L);
    polrd_normalize_den1(ctx, A, a, B, b, L);
    child_check(mpz_cmp_ui(L, 6) == 0 && values(A) == (std::vector<long>{-3, 6}) && values(B) == (std::vector<long>{2, 6}),
                21);
    mpz_clear(L);
    A.clear(), B.clear(), a.clear(), b.clear();
  }
  // resultants over the common denominator, both orders for the mixed pair
  {
    struct {
      t_q a;
      std::vector<long> bint;  // an integer second operand when not empty
      t_q b;
      mpq_class r;
    } const rows[] = {
        {{{0, -half}, {1, 1}}, {}, {{0, third}, {1, 1}}, mpq_class(5, 6)},
        {{{0, half}, {1, 1}}, {}, {{0, -half}, {1, 1}}, -1},
        {{{0, -half}, {1, 1}}, {1, 1}, {}, mpq_class(3, 2)},
        {{{0, mpq_class(-1, 4)}, {1, 0}, {2, 1}}, {}, {{0, -half}, {1, 1}}, 0},
    };
    for (auto& r : rows) {
      t_polrdratmp a = rat(&x, r.a);
      coef ca = move2coef(a), cb;
      if (r.bint.empty()) {
        t_polrdratmp b = rat(&x, r.b);
        cb = move2coef(b);
      } else {
        t_polrdintmp b = integer(&x, r.bint);
        cb = move2coef(b);
      }
      coef v = coef_rec(ca).resultant_univariate_samevar[(unsigned char)cb.flag](ctx, &ca, &cb);
      child_check(value(v) == r.r && (r.r != 0 || v.flag == BH_ZERO), 30);
      if (r.r == -1) child_check(v.flag == BH_INTMP, 31);
      if (!r.bint.empty()) {
        coef w = coef_rec(cb).resultant_univariate_samevar[(unsigned char)ca.flag](ctx, &cb, &ca);
        child_check(value(w) == -r.r, 32);
        annulcoef(&w);
      }
      annulcoef(&v), annulcoef(&ca), annulcoef(&cb);
    }
  }
  exit(0);
}

}  // namespace

TEST(PolrDenominatorsDeathTest, RunningMultipleNormalFormsAndResultants) { expect_child_passes(denominators); }
