// Resultants of two coefficients in their main variable, in a started kernel:
// known resultants at the edges of the two matrices (constants, a missing low
// coefficient, no Bezout rows, the exchange of the operands and its sign), the
// hybrid Bezout determinant against the Sylvester one on random operands of
// every pair of degrees, and which determinant the hybrid matrix's order takes;
// its determinant by minors against its elimination in every coefficient ring.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include "algebra/det/detminor.h"
#include "algebra/intmod/intmodinfo.h"
#include "algebra/resultant/resultant_coef.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/matrices/matrix_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// A named series as an operand in x (the value of X): its coefficient and its
// lowest and highest power of x (0 and 0 when it is free of x).
struct t_operand {
  explicit t_operand(const char* name) : c(&static_cast<t_idcoef*>(named(name))->getcoef()) {
    const t_variable* x = coef2polp(static_cast<t_idcoef*>(named("X"))->getcoef()).var;
    if (c->flag == BH_POLP && coef2polp(*c).var == x) low = coef2polp(*c).degreemin, high = coef2polp(*c).degreemax;
  }
  const coef* c;
  int low = 0, high = 0;
};

typedef coef (*t_resultant)(t_cctx*, coef const*, int, int, coef const*, int, int);

coef res(t_resultant f, const char* a, const char* b) {
  const t_operand A(a), B(b);
  return f(ctx(), A.c, A.low, A.high, B.c, B.low, B.high);
}

bool is_value(coef d, const char* want) {
  t_idcommon* v = zlk_idcoef_createid(d);
  const bool same = same_value(v, named(want));
  v->Vdelete();
  return same;
}

void known(const char* home) {
  child_start_kernel(home, true);
  // x comes first, so that it is the main variable of every operand
  child_run("_modenum = NUMRATMP$ _mode = POLP$ X = x$ u = y$ One = 1$", 2);
  const struct {
    const char *a, *b, *want;
  } cases[] = {
      {"3", "y + 2", "1"},
      {"0", "y + 2", "0"},  // a zero operand is a zero polynomial: no resultant of constants
      {"y + 2", "x^2 + y*x + 1", "(y + 2)^2"},
      {"x + y", "x^3 + y*x + 1", "-y^3 - y^2 + 1"},  // B at the root -y
      {"x^3 + y*x + 1", "x + y", "y^3 + y^2 - 1"},
      {"x^3 + y*x", "x^2 - y", "-4*y^3"},  // x^0 missing in A
      {"x^2 - y", "x^3 + y*x", "-4*y^3"},
      {"x^3 + y*x + 1", "y + 2", "(y + 2)^3"},  // no Bezout rows
      {"x^3 + y*x + 1", "x^2 - y^2*x + 3", "y^6 + 3*y^5 + y^3 - 6*y^2 - 18*y + 28"},
      {"x^2/2 + y", "x/3 - y", "y^2/2 + y/9"},
  };
  for (const auto& c : cases) {
    child_run((std::string("A = ") + c.a + "$ B = " + c.b + "$ W = " + c.want + "$").c_str(), 3);
    for (t_resultant f : {resultant_coef_multivariate_samevar, resultant_coef_multivariate_sylvester_samevar,
                          resultant_coef_multivariate_hybridbezout_samevar}) {
      // the plain forms give one for two constants, whatever they are
      const bool zeroconst = std::string(c.a) == "0" && f != resultant_coef_multivariate_samevar;
      child_check(is_value(res(f, "A", "B"), zeroconst ? "One" : "W"), 4);
    }
  }
  exit(0);
}

void random_degrees(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$ _mode = POLP$ X = x$ u = y$", 2);
  std::mt19937 rng(113);
  std::uniform_int_distribution<int> c(-5, 5);
  auto poly = [&](int low, int high) {
    std::string s = "0";
    for (int k = low; k <= high; ++k) {
      int lead = c(rng);
      if (k == high || k == low) lead = lead ? lead : 1;  // the degrees as asked
      s += " + (" + std::to_string(lead) + " + (" + std::to_string(c(rng)) + ")*y)*x^" + std::to_string(k);
    }
    return s;
  };
  for (int ha = 0; ha <= 5; ++ha)
    for (int hb = 0; hb <= 5; ++hb) {
      const int la = ha ? (int)(rng() % 2) : 0, lb = hb ? (int)(rng() % 2) : 0;
      child_run(("A = " + poly(la, ha) + "$ B = " + poly(lb, hb) + "$").c_str(), 3);
      const t_operand A("A"), B("B");
      child_check(A.high == ha && B.high == hb && A.low == la && B.low == lb, 4);
      coef s = res(resultant_coef_multivariate_sylvester_samevar, "A", "B");
      t_idcommon* want = zlk_idcoef_createid(s);
      for (int cpus : {1, 4}) {
        const int old = zlk_get_gcpu();
        zlk_set_gcpu(cpus);
        for (t_resultant f : {resultant_coef_multivariate_samevar, resultant_coef_multivariate_hybridbezout_samevar}) {
          t_idcommon* v = zlk_idcoef_createid(res(f, "A", "B"));
          child_check(same_value(v, want), 5);
          v->Vdelete();
        }
        zlk_set_gcpu(old);
      }
      want->Vdelete();
    }
  exit(0);
}

void orders(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$ _mode = POLP$ X = x$ u = y$", 2);
  child_run("A4 = x^4 + y*x + 1$ B4 = x^3 - y$ A5 = x^5 + y*x^2 + 1$ B5 = x^4 - y*x + 2$", 3);
  t_detminor_counts& n = detminor_counts();
  const struct {
    const char *a, *b;
    int cpus;
    bool parallel;
  } cases[] = {{"A4", "B4", 4, false}, {"A5", "B5", 1, false}, {"A5", "B5", 4, true}};
  for (const auto& c : cases) {
    const int old = zlk_get_gcpu();
    zlk_set_gcpu(c.cpus);
    const uint64_t two = n.twocolumn, first = n.firstcolumn;
    coef r = res(resultant_coef_multivariate_samevar, c.a, c.b);
    zlk_set_gcpu(old);
    child_check(!zlk_iszero(r), 4);
    annulcoef(&r);
    // the parallel form expands along two columns, the sequential one at
    // order 5 along the first
    child_check((n.twocolumn - two == 1) == c.parallel && (n.firstcolumn - first == 1) == (!c.parallel && c.a[1] == '5'),
                5);
  }
  // a kind that is no dense polynomial in x is refused, not read
  coef one = coef_zero();
  child_run("D = 2$", 6);
  const t_operand D("D");
  child_check(raises(473, [&] { one = resultant_coef_multivariate_samevar(ctx(), D.c, 0, 1, D.c, 0, 1); }), 7);
  child_check(zlk_iszero(one), 8);
  exit(0);
}


// The largest absolute value of the numbers of a coefficient.
double largest(const coef& c) {
  if (c.flag != BH_POLP) return zlk_iszero(c) ? 0 : std::fabs(coef_rec(c).coef2dbl(&c));
  double m = 0;
  const polplein& p = coef2polp(c);
  for (int i = 0, n = p.getlen(); i < n; ++i) m = std::max(m, largest(p.cells[i]));
  return m;
}

// The hybrid Bezout determinant by minors and by fraction-free elimination on
// random pairs of orders on both sides of the crossover, in the coefficient
// rings the resultant meets: integer and rational polynomials in y (GMP and
// machine numbers), residues modulo a prime, and doubles (small integers, so
// that every rounded division is exact too and both routes give one value);
// and under a truncation, which the elimination applies to its value alone.
void determinant_routes(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(1132);
  struct t_ring {
    const char* setting;
    int range;  // the integers of the operands, in [-range, range]
    bool iny;   // coefficients in y, or numbers
    const char* scale;
    unsigned prime;
    bool rounded = false;
  };
  // machine rationals turn into doubles when they overflow: small numbers in
  // x alone, a univariate pair that takes this path in that mode
  const t_ring rings[] = {
      {"_modenum = NUMRATMP$", 4, true, "", 0},      {"_modenum = NUMRATMP$", 4, true, "/3", 0},
      {"_modenum = NUMRAT$", 1, false, "/3", 0},     {"_modenum = NUMRATMP$", 4, true, "", 101},
      {"_modenum = NUMDBL$", 4, true, "", 0, true},
      {"_modenum = NUMRATMP$ T = ({y, 7})$ usetronc(T)$", 4, true, "", 0},
  };
  auto poly = [&](int high, const t_ring& ring) {
    std::uniform_int_distribution<int> c(-ring.range, ring.range);
    std::string s = "0";
    for (int k = 0; k <= high; ++k) {
      int lead = c(rng);
      if (k == high || k == 0) lead = lead ? lead : 1;  // no common root 0
      s += " + (" + std::to_string(lead);
      if (ring.iny) s += " + (" + std::to_string(c(rng)) + ")*y + (" + std::to_string(c(rng)) + ")*y^2";
      s += std::string(")") + ring.scale + "*x^" + std::to_string(k);
    }
    return s;
  };
  for (int q = 0; q < (int)std::size(rings); ++q) {
    const auto& ring = rings[q];
    child_run((std::string(ring.setting) + " _mode = POLP$ X = x$ u = y$").c_str(), 2);
    for (int n = k_resultant_minors_maxorder - 1; n <= k_resultant_minors_maxorder + 2; ++n) {
      const int m = n - 1 - (int)(rng() % 3);
      child_run(("A = " + poly(n, ring) + "$ B = " + poly(m, ring) + "$").c_str(), 3);
      t_cctx local;
      local.pushandcopyLocalCctx(ctx());
      t_serie *a = static_cast<t_serie*>(named("A")->Vcopy()), *b = static_cast<t_serie*>(named("B")->Vcopy());
      if (ring.prime) {
        local.getIntModInfo()->setprime<unsigned int>(ring.prime);
        local.setModenum(NUMINTMOD);
        a = static_cast<t_serie*>(a->Vupdatevalue(&local, true));
        b = static_cast<t_serie*>(b->Vupdatevalue(&local, true));
      }
      const polplein &pa = coef2polp(a->getcoef()), &pb = coef2polp(b->getcoef());
      child_check(pa.degreemax == n && pb.degreemax == m, 4);
      coef value[4];
      int k = 0;
      for (t_resultant_det how : {t_resultant_det::minors, t_resultant_det::bareiss, t_resultant_det::divisionfree,
                                  t_resultant_det::automatic}) {
        coef r = resultant_coef_hybridbezout_route(&local, &a->getcoef(), pa.degreemin, n, &b->getcoef(),
                                                   pb.degreemin, m, how);
        child_check(!zlk_iszero(r), 5);
        value[k++] = r;
      }
      a->Vdelete();
      b->Vdelete();
      // equal in the ring they were computed in; with doubles, the elimination's
      // rounded divisions from the top of each polynomial lose its low
      // coefficients, while the routes without division agree up to rounding
      // (the automatic one takes such a route). The exit code names the ring.
      for (int i = 1; i < 4; ++i) {
        coef d = zlk_addcoef(&local, value[i], 0, zlk_mulcoef(&local, value[0], 1, *local.getneg1(), 1), 0);
        const double err = largest(d), size = largest(value[0]);
        if (!ring.rounded || i != 1) child_check(ring.rounded ? err <= 1e-9 * size : zlk_iszero(d), 10 + q);
        annulcoef(&d);
      }
      annulcoef(&value[0]);
      local.popLocalCctx();
    }
  }
  exit(0);
}

}  // namespace

TEST(ResultantSamevarDeathTest, KnownResultants) { expect_child_passes(known); }
TEST(ResultantSamevarDeathTest, HybridBezoutAgreesWithSylvester) { expect_child_passes(random_degrees); }
TEST(ResultantSamevarDeathTest, OrdersOfTheHybridMatrix) { expect_child_passes(orders); }
TEST(ResultantSamevarDeathTest, DeterminantRoutesAgreeInEveryRing) { expect_child_passes(determinant_routes); }
