// The gcd in several variables modulo one prime and what it needs of values
// modulo p: contents and primitive parts with respect to a list of variables,
// the gcd of a list, leading coefficients and degrees. The prime is
// 2^30 + 3 unless a case says otherwise; values are made from integer series
// with the scope of the prime open around the algorithms.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "algebra/gcd/gcd_mgcd.h"
#include "algebra/gcd/gcd_mgcd_convert.h"
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_testing.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/coef_testing.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "series/values/values.h"

namespace {

typedef t_idpolintmod32 P;
typedef t_modscalar1<unsigned int> M32;
const unsigned int kPrime = 1073741827u;

using polintmod_testing::g_errors;
using polintmod_testing::last_error_is;
using polintmod_testing::named;

t_cctx* start(const char* home) {
  t_cctx* c = polintmod_testing::start(home);
  zlk_setstdout(fopen("/dev/null", "w"));
  // the variables in this order: a outermost, then w, x, y, z, v innermost
  child_run("t__ = a + w + x + y + z + v$", 3);
  return c;
}
t_variable* var(const char* name) {
  t_idcommon* s = named("t__");
  for (const list_variable* l = static_cast<t_serie*>(s)->getdescripteur()->getlistvar_const(); l; l = l->next)
    if (std::string(l->variable->getName()) == name) return l->variable;
  child_fail(4, std::string("no variable ") + name);
}
// The value of an integer expression modulo p; the expression is read in the
// integers whatever scope is open.
P pol(t_cctx* ctx, const std::string& expr, unsigned int p = kPrime) {
  zlk_seterrorflag(0);
  t_cctx integers;
  integers.pushandcopyLocalCctx(ctx);
  integers.setModenum(NUMRATMP);
  zelk(("zz__ = " + expr + "$").c_str());
  integers.popLocalCctx();
  CHILD_EXPECT(!zlk_errorflag(), ("the expression " + expr).c_str());
  P* r = P::convertfrom(ctx, named("zz__")->Vcopy(), true, p);
  P out = std::move(*r);
  r->Vdelete();
  return out;
}
bool equal(const P& a, const P& b) {
  return zlk_id_cmpeq<bool>(a.getid_const(), b.getid_const());
}
// a = c * b for a non-zero constant c.
bool associate(P a, P b) {
  if (a.zero_p() || b.zero_p()) return a.zero_p() && b.zero_p();
  a.div_by_leading_coefnum();
  b.div_by_leading_coefnum();
  return equal(a, b);
}
t_mgcd_vars vars(std::initializer_list<const char*> names) {
  t_mgcd_vars r;
  for (const char* n : names) r.push_back(var(n));
  return r;
}
t_tabvar* array_of(const t_mgcd_vars& V) {
  auto* t = static_cast<t_tabvar*>(t_tabvar::Create(nullptr));
  t->setdims(1, cree_dim_tab(1, (int32_t)V.size(), 1, nullptr));
  t->init();
  list_elt_tab* e = t->getelts();
  for (t_variable* v : V) {
    e->data = v;
    e = e->next;
  }
  return t;
}
// A child started with the scope of 2^30 + 3 open: values are made and the
// algorithms run in c.
struct t_modp_child {
  explicit t_modp_child(const char* home) : ctx(start(home)), scope(pol(ctx, "1").getmodp(), ctx), c(scope.getcctx()) {}
  t_cctx* ctx;
  t_idpolintmod_switchcctx<M32> scope;
  t_cctx* c;
};
// The gcd of A and B in the dense form over the variables of tv; next and
// needed as the dense gcd leaves them.
bool dense_gcd(const P& A, const P& B, const t_tabvar& tv, simodp::t_mfdpolymodp& G, uint32_t& next, int& needed) {
  const simodp::t_mfdpolymodp a = polrcoef_convert_to_mfdpolymodp(A.getid_const()->getcoef(), tv, A.getmodp());
  const simodp::t_mfdpolymodp b = polrcoef_convert_to_mfdpolymodp(B.getid_const()->getcoef(), tv, A.getmodp());
  next = 0;
  needed = 0;
  return mfdpolymodp_gcd_mgcd2_pgcd(a, b, next, G, needed);
}

// Content and primitive part: the fast walk of the leaves when v is
// innermost, the general path otherwise, and the constant cases.
TEST(ModularGcdDeathTest, ContentAndPrimitivePart) {
  expect_child_passes([](const char* home) {
    t_modp_child child(home);
    t_cctx* c = child.c;
    const struct {
      const char* A;
      std::initializer_list<const char*> W;
      const char* v;
      const char* content;  // up to a unit
      const char* prim;     // up to a unit
    } cases[] = {
        {"(v+1)*w + (v^2-1)", {"w"}, "v", "v+1", "w+v-1"},
        {"v^2+3", {"w"}, "v", "v^2+3", "1"},
        {"w + v", {"w"}, "v", "1", "w+v"},
        {"(v^2-1)*x*w + (v-1)^2*w^2 + (v-1)*x", {"w", "x"}, "v", "v-1", "(v+1)*x*w + (v-1)*w^2 + x"},
        {"5", {"w"}, "v", "5", "1"},
        // v outermost: the walk fails and the coefficients give the content
        {"(a+1)*w + (a^2-1)", {"w"}, "a", "a+1", "w+a-1"},
        {"(a^2+2*a+1)*w*x + (a+1)*x^2", {"w", "x"}, "a", "a+1", "(a+1)*w*x + x^2"},
    };
    for (const auto& k : cases) {
      P A = pol(c, k.A), prim, cont;
      primitive_cont_over_poly(A, prim, cont, vars(k.W), var(k.v));
      CHILD_EXPECT(associate(cont, pol(c, k.content)), (std::string("content of ") + k.A).c_str());
      CHILD_EXPECT(associate(prim, pol(c, k.prim)), (std::string("primitive part of ") + k.A).c_str());
      CHILD_EXPECT(equal(prim * cont, A), (std::string("prim * content = ") + k.A).c_str());
    }
    // a single leaf is the content as it is, not made monic
    P prim, cont;
    primitive_cont_over_poly(pol(c, "3*v^2+3"), prim, cont, vars({"w"}), var("v"));
    CHILD_EXPECT(equal(cont, pol(c, "3*v^2+3")) && prim.one_p(), "one leaf: itself and 1");
    exit(0);
  });
}

// The gcd of a list stops at 1; the leading coefficient and degree follow the
// order of the variables; the coefficients come with their exponents.
TEST(ModularGcdDeathTest, ListGcdLeadingCoefficientsAndExponents) {
  expect_child_passes([](const char* home) {
    t_modp_child child(home);
    t_cctx* c = child.c;
    const struct {
      std::vector<const char*> tab;
      const char* gcd;
    } lists[] = {{{"v^2-1", "v-1", "v+2"}, "1"},
                 {{"v^2-1", "v^2+2*v+1", "v^3+1"}, "v+1"},
                 {{"1", "v"}, "1"},
                 {{"3*v+3"}, "3*v+3"}};
    for (const auto& l : lists) {
      std::vector<P> tab;
      for (const char* e : l.tab) tab.push_back(pol(c, e));
      P g = UGCD_tab(tab);
      const bool exact = l.tab.size() == 1;
      CHILD_EXPECT(exact ? equal(g, pol(c, l.gcd)) : associate(g, pol(c, l.gcd)), l.tab[0]);
    }
    polintmod_testing::clear_errors();
    const P none = UGCD_tab(std::vector<P>{});
    CHILD_EXPECT(none.isempty() && zlk_errorflag(), "an empty list is a run-time error and no value");
    polintmod_testing::clear_errors();

    P A = pol(c, "(v+2)*w^2*x + 3*w^2 + (v^3-1)*w*x^4 + 7");
    CHILD_EXPECT(equal(coef_leading(A, vars({"w", "x"})), pol(c, "v+2")), "leading in (w, x)");
    CHILD_EXPECT(equal(coef_leading(A, vars({"x", "w"})), pol(c, "v^3-1")), "leading in (x, w)");
    CHILD_EXPECT(coef_leading_totaldegree(A) == 2 + 1 + 1 && coef_leading_totaldegree(pol(c, "5")) == 0,
                 "total degree of the leading term");
    std::vector<P> C;
    std::vector<std::vector<int32_t> > E;
    coef_tabexp(A, C, E, vars({"w", "x"}));
    CHILD_EXPECT(C.size() == 4 && E.size() == 2, "four coefficients, two exponent rows");
    P back = pol(c, "0");
    for (size_t i = 0; i < C.size(); ++i) {
      P m = C[i];
      for (int k = 0; k < E[0][i]; ++k) m *= pol(c, "w");
      for (int k = 0; k < E[1][i]; ++k) m *= pol(c, "x");
      back += m;
    }
    CHILD_EXPECT(equal(back, A), "coefficients times their monomials give A back");
    exit(0);
  });
}

// Operands in x, y, z with their gcd (up to a unit), against which both the
// values' form (modulo 2^30 + 3) and the dense form (modulo p) are checked:
// contents split off, gamma vanishing at the first point, unlucky points
// (their images have too large a degree) first or later, equal operands.
const struct t_known_gcd {
  const char* A;
  const char* B;
  const char* gcd;
  unsigned int p;
} kKnownGcds[] = {
    {"y*(x+1)", "x*y*(y+1)", "y", kPrime},
    {"x*y+1", "x*y*(y+1)+1", "1", kPrime},
    // y = 1 makes x + y and x + 2y - 1 equal: that image is too large
    {"(x-y+3)*(x+y)", "(x-y+3)*(x+2*y-1)", "x-y+3", kPrime},
    // y = 0, the first point, is unlucky: the next image has a smaller
    // degree and drops it
    {"(x-y+3)*(x+y)", "(x-y+3)*(x+2*y)", "x-y+3", kPrime},
    // gamma = y inside, where z is set: y = 0 is never drawn there
    {"(x*y+z+1)*(x+y)", "(x*y+z+1)*(x+2*y)", "x*y+z+1", kPrime},
    {"(x+y+z)^2*(x*z-y)", "(x+y+z)*(x*z-y)^2*(z+1)", "(x+y+z)*(x*z-y)", kPrime},
    {"(y^2+1)*(x^3*z+y)*(x-z)", "(y^2+1)*(y+2)*(x-z)^2", "(y^2+1)*(x-z)", 101},
    {"x^2*y^3+z", "x^2*y^3+z", "x^2*y^3+z", kPrime},
    {"(x+y)*(x-y)", "(x+y+1)*(x+2*y)", "1", 65521},
};

// The gcd by evaluation and interpolation against known factors.
TEST(ModularGcdDeathTest, GcdOfKnownFactors) {
  expect_child_passes([](const char* home) {
    t_modp_child child(home);
    t_cctx* c = child.c;
    for (const auto& k : kKnownGcds) {
      const P A = pol(c, k.A), B = pol(c, k.B);
      const P g = gcd_mgcd2_pgcd(c, A, B, vars({"x", "y", "z"}));
      CHILD_EXPECT(!g.isempty() && !zlk_errorflag(), k.A);
      CHILD_EXPECT(associate(g, pol(c, k.gcd)), (std::string("gcd of ") + k.A + " and " + k.B).c_str());
    }
    // one variable: the monic univariate gcd
    const P g = gcd_mgcd2_pgcd(c, pol(c, "3*(x+1)*(x-2)"), pol(c, "(x-2)^2"), vars({"x"}));
    CHILD_EXPECT(equal(g, pol(c, "x-2")), "one variable: monic");
    exit(0);
  });
}

// Random products G*A1, G*B1 in two to four variables: the gcd is a multiple
// of G and divides both, on one worker and on all of them alike.
// A random sparse polynomial in the first nv of x, y, z, w: degree up to
// maxdeg in each, coefficients up to 100 (rand(), seeded by the caller).
std::string random_poly(int nv, int maxdeg = 2, int maxterms = 4) {
  const char* names[] = {"x", "y", "z", "w"};
  std::string s = std::to_string(rand() % 100 + 1);
  const int terms = 1 + rand() % maxterms;
  for (int t = 0; t < terms; ++t) {
    s += " + " + std::to_string(rand() % 201 - 100);
    for (int j = 0; j < nv; ++j) s += "*" + std::string(names[j]) + "^" + std::to_string(rand() % (maxdeg + 1));
  }
  return s;
}

TEST(ModularGcdDeathTest, RandomProductsSequentialAndParallel) {
  expect_parallel_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    child_run(child_workers_setting(4).c_str(), 5);
    srand(20261230);
    auto rnd = [](int nv) { return random_poly(nv); };
    for (int k = 0; k < 12; ++k) {
      const int nv = 2 + k % 3;
      // in the kernel's order: w comes first
      const t_mgcd_vars V = nv == 2 ? vars({"x", "y"}) : nv == 3 ? vars({"x", "y", "z"}) : vars({"w", "x", "y", "z"});
      const std::string G = "(" + rnd(nv) + ")", A1 = "(" + rnd(nv) + ")", B1 = "(" + rnd(nv) + ")";
      const unsigned int p = k % 4 == 3 ? 65521u : kPrime;
      const P gp = pol(ctx, G, p), A = pol(ctx, G + "*" + A1, p), B = pol(ctx, G + "*" + B1, p);
      t_idpolintmod_switchcctx<M32> scope(A.getmodp(), ctx);
      t_cctx* c = scope.getcctx();
      child_run("_cpu = 1$", 5);
      const P g1 = gcd_mgcd2_pgcd(c, A, B, V);
      child_run(child_workers_setting(4).c_str(), 5);
      const P g4 = gcd_mgcd2_pgcd(c, A, B, V);
      const std::string what = "gcd of " + G + "*" + A1 + " and " + G + "*" + B1;
      CHILD_EXPECT(!g1.isempty() && associate(g1, g4), (what + ": one worker and four agree").c_str());
      P q, r;
      div_euclid(g1, gp, q, r);
      CHILD_EXPECT(r.zero_p(), (what + ": G divides the gcd").c_str());
      div_euclid(A, g1, q, r);
      CHILD_EXPECT(r.zero_p(), (what + ": the gcd divides A").c_str());
      div_euclid(B, g1, q, r);
      CHILD_EXPECT(r.zero_p(), (what + ": the gcd divides B").c_str());
    }
    exit(0);
  });
}

// Random dense products G*A1, G*B1 in two to four variables: the dense form on
// one worker and on four, and the values' form, give the same gcd, a multiple
// of G dividing both; the series gcd (the dense form checked by exact
// division) gives it made monic, also modulo a small prime, where unlucky
// points are common.
TEST(ModularGcdDeathTest, DenseFormOnRandomProductsAgreesWithTheValuesForm) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    child_run("_mode = POLP$", 6);
    srand(20261231);
    for (int k = 0; k < 16; ++k) {
      const int nv = 2 + k % 3;
      const t_mgcd_vars V = nv == 2 ? vars({"x", "y"}) : nv == 3 ? vars({"x", "y", "z"}) : vars({"w", "x", "y", "z"});
      t_tabvar* tv = array_of(V);
      const std::string G = "(" + random_poly(nv, 3) + ")", A1 = "(" + random_poly(nv, 3) + ")",
                        B1 = "(" + random_poly(nv, 3) + ")";
      const unsigned int p = k % 4 == 3 ? 101u : k % 4 == 2 ? 65521u : kPrime;
      const P gp = pol(ctx, G, p), A = pol(ctx, G + "*" + A1, p), B = pol(ctx, G + "*" + B1, p);
      t_idpolintmod_switchcctx<M32> scope(A.getmodp(), ctx);
      t_cctx* c = scope.getcctx();
      const std::string what = "gcd of " + G + "*" + A1 + " and " + G + "*" + B1 + " mod " + std::to_string(p);
      const P values = gcd_mgcd2_pgcd(c, A, B, V);
      P q, r;
      div_euclid(values, gp, q, r);
      CHILD_EXPECT(!values.isempty() && r.zero_p(), (what + ": G divides the values' gcd").c_str());
      t_idcommon* checked = zlk_id_gcd(c, const_cast<P*>(&A), 0, const_cast<P*>(&B), 0);
      P monic = values;
      monic.div_by_leading_coefnum();
      CHILD_EXPECT(checked && zlk_id_cmpeq<bool>(checked, &monic), (what + ": the series gcd").c_str());
      checked->Vdelete();
      if (p != 101u)
        for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
          child_run(cpu.c_str(), 5);
          uint32_t next;
          int needed;
          simodp::t_mfdpolymodp g;
          CHILD_EXPECT(dense_gcd(A, B, *tv, g, next, needed), (what + ": a dense gcd").c_str());
          const P dense(zlk_idcoef_createid(mfdpolymodp_convert_to_polrcoef(g, *tv)), A.getmodp());
          CHILD_EXPECT(associate(dense, values), (what + ": dense, " + cpu).c_str());
        }
      tv->Vdelete();
    }
    exit(0);
  });
}

// A degree 10 in y needs 11 points: modulo 7 they run out.
const char* const kShortA = "(x + y^10 + 1)*(x + 2)";
const char* const kShortB = "(x + y^10 + 1)*(x + 3)";
const char* const kShortGcd = "x + y^10 + 1";


// A prime with fewer values than the points needed: error 723 and no value;
// the same operands modulo a 30-bit prime have their gcd.
TEST(ModularGcdDeathTest, PointsReachingThePrime) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    {
      const P a = pol(ctx, kShortA, 7), b = pol(ctx, kShortB, 7);
      t_idpolintmod_switchcctx<M32> scope(a.getmodp(), ctx);
      polintmod_testing::clear_errors();
      const P g = gcd_mgcd2_pgcd(scope.getcctx(), a, b, vars({"x", "y"}));
      CHILD_EXPECT(g.isempty() && last_error_is(ZLK_ERR_MGCD_PRIMESMALL), "mod 7: no value, error 723");
      CHILD_EXPECT(g_errors.back().find(" 7 ") != std::string::npos && g_errors.back().find(" 11 ") != std::string::npos,
                   "723 names the prime and the 11 points");
      zlk_seterrorflag(0);
    }
    const P a = pol(ctx, kShortA), b = pol(ctx, kShortB);
    t_idpolintmod_switchcctx<M32> scope(a.getmodp(), ctx);
    const P g = gcd_mgcd2_pgcd(scope.getcctx(), a, b, vars({"x", "y"}));
    CHILD_EXPECT(associate(g, pol(scope.getcctx(), kShortGcd)), "a 30-bit prime has the points");
    exit(0);
  });
}

// The dense form on the known gcds, agreeing with the values' form, and on a prime too
// small for its points; dense recursive coefficients (kind 4) convert to it.
TEST(ModularGcdDeathTest, DenseFormAgreesWithTheValuesForm) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    child_run("_mode = POLP$", 6);
    const t_mgcd_vars V = vars({"x", "y", "z"});
    t_tabvar* tv = array_of(V);
    for (const auto& k : kKnownGcds) {
      const P A = pol(ctx, k.A, k.p), B = pol(ctx, k.B, k.p);
      t_idpolintmod_switchcctx<M32> scope(A.getmodp(), ctx);
      t_cctx* c = scope.getcctx();
      const std::string what = std::string(k.A) + " and " + k.B;
      CHILD_EXPECT(A.getid_const()->getcoef().flag == BH_POLP, (what + ": dense coefficients").c_str());
      uint32_t next;
      int needed;
      simodp::t_mfdpolymodp G;
      CHILD_EXPECT(dense_gcd(A, B, *tv, G, next, needed) && next > 0, (what + ": a gcd").c_str());
      const P g(zlk_idcoef_createid(mfdpolymodp_convert_to_polrcoef(G, *tv)), A.getmodp());
      CHILD_EXPECT(associate(g, gcd_mgcd2_pgcd(c, A, B, V)), (what + ": both forms agree").c_str());
      CHILD_EXPECT(associate(g, pol(ctx, k.gcd, k.p)), (what + ": the known gcd").c_str());
    }
    // the points reach 7 before the 11 a degree 10 needs
    const P A = pol(ctx, kShortA, 7), B = pol(ctx, kShortB, 7);
    {
      t_idpolintmod_switchcctx<M32> scope(A.getmodp(), ctx);
      uint32_t next;
      int needed;
      simodp::t_mfdpolymodp G;
      CHILD_EXPECT(!dense_gcd(A, B, *tv, G, next, needed) && needed == 11,
                   "mod 7: the points run out, 11 needed");
    }
    tv->Vdelete();
    exit(0);
  });
}

}  // namespace
