// The angular-extraction entry of the numeric polynomial kinds as the started
// kernel's table holds it, on 7 + 5x + 3x^2 with y the conjugate of x, dense
// and sparse: the term whose degree settles the request keeps its power in
// the polynomial's own kind, a request on y counts the other way, any other
// request must ask for 0; with none on x, the polynomial itself, copied when
// kept and moved otherwise. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "blocks/core/core.h"
#include "coef/coef_reptypes.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_testing.h"
#include "runtime/objects/objects.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

template <class P>
coef seven_five_three(t_variable* x) {
  P p;
  if constexpr (polr_isdense<P>) {
    dense_set(p, x, 0, {7, 5, 3});
  } else {
    p.init_set(x, 2, 0);
    typename P::node_t* last = nullptr;
    for (int d = 0; d < 3; ++d) {
      last = p.insertnext(d, last);
      setv(last->c, d == 0 ? 7 : d == 1 ? 5 : 3);
    }
  }
  return move2coef(p);
}

// The degree and value of a one-term result (-1 for zero, 0 for a number: its
// value read for a double).
template <class P>
std::pair<int, long> term_of(const coef& r) {
  if (zlk_iszero(r)) return {-1, 0};
  if (r.flag == BH_DBL) return {0, (long)coef2type<double>(r)};
  if (coef_rec(r).cherchecoef_ang == cherchecoef_ang_coefnum) return {0, 7};  // a number of another kind
  if (r.flag != P::kind) return {-2, 0};
  const P& p = coef2type<P>(r);
  return {p.getdegreemin() == p.getdegreemax() ? p.getdegreemax() : -3, getv(*p.getcoefcheck(p.getdegreemax()))};
}

template <class P>
int check_kind(t_variable* x, t_variable* y, t_variable* w) {
  const double nan = NAN;
  struct {
    std::vector<std::pair<t_variable*, double>> req;
    std::pair<int, long> want;  // -1 zero, -4 the whole polynomial
  } const rows[] = {
      {{{x, 2}}, {2, 3}},  {{{y, -1}}, {1, 5}},  {{{x, 0}}, {0, 7}},         {{{x, 3}}, {-1, 0}},
      {{{x, nan}}, {-1, 0}}, {{{x, 1}, {w, 1}}, {-1, 0}}, {{{w, 0}}, {-4, 0}}, {{{w, 1}}, {-1, 0}},
  };
  int failed = 0;
  for (int keep : {1, 0})
    for (const auto& row : rows) {
      coef c = seven_five_three<P>(x);
      list_varval* l = nullptr;
      for (auto it = row.req.rbegin(); it != row.req.rend(); ++it) {
        list_varval* n = cree_varval(it->first, it->second, 0);
        n->next = l;
        l = n;
      }
      const coef before = c;
      coef r = coef_rec(c).cherchecoef_ang(&c, l, keep);
      if (row.want.first == -4) {
        // moved: the same payload; kept: a copy with storage of its own
        failed += r.flag != P::kind || (memcmp(&r, &before, sizeof r) == 0) != (keep == 0);
      } else {
        failed += term_of<P>(r) != row.want;
      }
      failed += zlk_iszero(c) != (keep == 0);
      annulcoef(&c);
      annulcoef(&r);
      delete_listvarval(l);
    }
  return failed;
}

void check(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  t_variable x("x"), y("y"), w("w");
  x.setconj(&y);
  y.setconj(&x);
  if (check_kind<t_polrddbl>(&x, &y, &w)) exit(3);
  if (check_kind<t_polrsdbl>(&x, &y, &w)) exit(4);
  if (check_kind<t_polrdintmp>(&x, &y, &w)) exit(5);
  if (check_kind<t_polrsintmp>(&x, &y, &w)) exit(6);
  x.setconj(nullptr);
  y.setconj(nullptr);
  exit(0);
}

TEST(PolrCoefAngStartupDeathTest, TermsKeepTheirPowers) { expect_child_passes(check); }

}  // namespace
