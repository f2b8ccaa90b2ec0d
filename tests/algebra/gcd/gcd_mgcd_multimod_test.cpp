// The gcd of integer series in several variables from images modulo primes:
// the primes the bound asks for and their replacements, the unlucky prime's
// image dropped, the prime table running out, one worker against several on
// random inputs; the extended gcd of series and constants; and the Chinese
// remaindering of images whose residues come in either form.
#include <gtest/gtest.h>
#include <gmp.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "algebra/gcd/gcd_mgcd_multimod.h"
#include "algebra/interpol/multipoly_cra.h"
#include "algebra/polintmod/polintmod_testing.h"
#include "algebra/simodp/modscalar1.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numbers/libs/libs.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_values.h"

namespace mmgcd_test {

using polintmod_testing::clear_errors;
using polintmod_testing::last_error_is;

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
// The decimal digits of z (the kernel's GMP allocator owns what mpz_get_str makes).
std::string digits(const __mpz_struct* z) {
  std::string s(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, z);
  s.resize(strlen(s.c_str()));
  return s;
}
unsigned prime(int i) {
  unsigned p = 0;
  simodp::simodp_getprimes_ith(p, i);
  return p;
}
// The variables in the context's order.
std::vector<t_variable*> vars(std::initializer_list<const char*> names) {
  std::vector<t_variable*> v;
  for (const char* n : names) v.push_back(adrvar(ctx(), n, 1));
  std::sort(v.begin(), v.end(), [](t_variable* a, t_variable* b) { return ctx()->compareOrder(a, b) < 0; });
  return v;
}
// gcd_mgcd2 of two script expressions in the dense form; false after an error.
bool run(const std::string& a, const std::string& b, const std::vector<t_variable*>& V, coef& g, t_mgcd_stats& st) {
  coef x = child_value(a), y = child_value(b);
  coef dx = polplein_todense(x), dy = polplein_todense(y);
  annulcoef(&x);
  annulcoef(&y);
  clear_errors();
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx());
  priv.setMode((int32_t)ZLK_MODE_POLP);
  const bool ok = gcd_mgcd2(&priv, dx, dy, V, g, &st);
  priv.popLocalCctx();
  annulcoef(&dx);
  annulcoef(&dy);
  return ok;
}

void primes_and_replacements(const char* home) {
  polintmod_testing::start(home);
  const std::vector<t_variable*> V = vars({"x", "y"});
  const std::string p0 = std::to_string(prime(0));
  CHILD_EXPECT(p0 == "1073741827", "the first table prime");
  struct Case {
    std::string a, b, gcd;
    bool coprime;
    bool skip_p0;  // the first prime divides gamma or a content
    bool dropped;  // an image of too large a degree was dropped
  };
  const Case cases[] = {
      {"x+y", "x-y", "1", true, false, false},
      {"6*(x+y)", "4*(x+y)*(x-y)", "2*(x+y)", false, false, false},
      // modulo p0 the cofactors x+y and x+y+p0 meet: that image is dropped
      {"(x+y+1)*(x+y)", "(x+y+1)*(x+y+" + p0 + ")", "x+y+1", false, false, true},
      // gamma = p0, then a content p0
      {"(" + p0 + "*x*y+1)*(x+y)", "(" + p0 + "*x*y+1)*(x-y)", p0 + "*x*y+1", false, true, false},
      {p0 + "*(x+y)*(x-y)", "(x+y)*(x+2*y)", "x+y", false, true, false},
      // the sign: the leading coefficient comes out positive
      {"-(3*x*y-2)*(x+1)", "(3*x*y-2)*(y+5)", "3*x*y-2", false, false, false},
  };
  for (const Case& c : cases) {
    coef g = coef_zero();
    t_mgcd_stats st;
    CHILD_EXPECT(run(c.a, c.b, V, g, st), c.a.c_str());
    CHILD_EXPECT(child_equals(g, c.gcd), (c.a + ": the gcd").c_str());
    annulcoef(&g);
    CHILD_EXPECT(st.coprime == c.coprime, (c.a + ": coprime").c_str());
    CHILD_EXPECT((st.dropped > 0) == c.dropped, (c.a + ": dropped " + std::to_string(st.dropped)).c_str());
    if (c.coprime) continue;
    CHILD_EXPECT(st.bound_primes >= 1 && (int)st.primes.size() == st.bound_primes, (c.a + ": prime count").c_str());
    // the primes are the table's in order, p0 replaced by the first entry
    // not yet used
    const int from = c.skip_p0 ? 1 : 0;
    for (int i = 0; i < (int)st.primes.size() && !c.dropped; ++i)
      CHILD_EXPECT(st.primes[(size_t)i] == prime(from + i), (c.a + ": prime " + std::to_string(i)).c_str());
    if (c.dropped) CHILD_EXPECT(st.primes[0] == prime(1), (c.a + ": the dropped prime's successor").c_str());
  }
  // coefficients of 100 bits need several primes
  {
    coef g = coef_zero();
    t_mgcd_stats st;
    CHILD_EXPECT(run("(2^100*x+3*y)*(x+y)^2", "(2^100*x+3*y)*(x-y)", V, g, st), "2^100");
    CHILD_EXPECT(child_equals(g, "2^100*x+3*y"), "2^100: the gcd");
    CHILD_EXPECT(st.bound_primes >= 4, "2^100: the primes");
    annulcoef(&g);
  }
  exit(0);
}
TEST(MultimodGcdDeathTest, PrimesAndReplacements) { expect_child_passes(primes_and_replacements); }

void table_runs_out(const char* home) {
  polintmod_testing::start(home);
  const std::vector<t_variable*> V = vars({"x", "y"});
  // gamma the product of the first 10 table primes, and a common factor
  // whose coefficients make the bound ask for nearly all 10,000 primes: the
  // replacements of the ten primes gamma kills fall past the table
  mpz_t gamma, P, N;
  mpz_inits(gamma, P, N, nullptr);
  mpz_set_ui(gamma, 1);
  mpz_set_ui(P, 1);
  for (int i = 0; i < 9995; ++i) {
    mpz_mul_ui(P, P, prime(i));
    if (i < 10) mpz_mul_ui(gamma, gamma, prime(i));
  }
  mpz_fdiv_q(N, P, gamma);
  mpz_fdiv_q_2exp(N, N, 4);
  child_run(("gg = " + digits(gamma) + "$ nn = " + digits(N) + "$").c_str(), 3);
  mpz_clears(gamma, P, N, nullptr);
  coef r = coef_zero();
  t_mgcd_stats st;
  CHILD_EXPECT(!run("(gg*x+nn)*(x+1)", "(gg*x+nn)*(y+1)", V, r, st), "replacements past the table");
  CHILD_EXPECT(last_error_is(ZLK_ERR_MGCD_NOPRIMES) && zlk_iszero(r), "error 720 and no result");
  CHILD_EXPECT(st.bound_primes > 9990 && st.bound_primes <= 10000, "the bound's count");
  // a bound past the whole table
  CHILD_EXPECT(!run("2^400000*x+y", "2^400000*x*y+1", V, r, st), "a bound past the table");
  CHILD_EXPECT(last_error_is(ZLK_ERR_MGCD_NOPRIMES) && zlk_iszero(r), "error 720, no result");
  // the session goes on
  clear_errors();
  CHILD_EXPECT(child_printed("gcd(x*y+1, (x*y+1)*x) - (x*y+1);") == "0", "the next gcd");
  exit(0);
}
TEST(MultimodGcdDeathTest, TableRunsOut) { expect_child_passes(table_runs_out); }

// A random sparse polynomial in the variables, coefficients below 10^digits.
std::string rpol(std::mt19937& g, const std::vector<std::string>& v, int digits) {
  std::uniform_int_distribution<int> terms(1, 4), deg(0, 2), c(1, 99);
  std::string s;
  for (int t = terms(g); t > 0; --t) {
    s += (g() & 1) ? "-" : "+";
    s += "(" + std::to_string(c(g)) + "*10^" + std::to_string(digits) + "+" + std::to_string(c(g)) + ")";
    for (const std::string& x : v) s += "*" + x + "^" + std::to_string(deg(g));
  }
  return s;
}

void one_worker_and_several(const char* home) {
  polintmod_testing::start(home);
  std::mt19937 g(11203);
  const std::vector<std::string> all = {"x", "y", "z", "t"};
  for (int k = 0; k < 10; ++k) {
    const std::vector<std::string> v(all.begin(), all.begin() + 2 + k % 3);
    const std::string G = "(" + rpol(g, v, k % 2 ? 12 : 1) + "+1)";
    child_run(("A = " + G + "*(" + rpol(g, v, 1) + "+x)*6$ B = " + G + "*(" + rpol(g, v, 1) + "+y)*4$").c_str(), 3);
    std::string got[2];
    for (int w = 0; w < 2; ++w) {
      child_run((w ? child_workers_setting(4) : std::string("_cpu = 1$")).c_str(), 4);
      child_run("GG = gcd(A, B)$", 5);
      // a common divisor of both, itself divided by the known factor
      CHILD_EXPECT(child_printed("div(A, GG, q, r)$ r + 0;") == "0" && child_printed("div(B, GG, q, r)$ r + 0;") == "0",
                   ("a common divisor: " + G).c_str());
      got[w] = child_printed("GG;");
    }
    CHILD_EXPECT(got[0] == got[1], ("one worker and four: " + G).c_str());
    CHILD_EXPECT(child_printed("div(GG, " + G + ", q, r)$ r + 0;") == "0", ("G divides the gcd: " + G).c_str());
  }
  exit(0);
}
TEST(MultimodGcdDeathTest, OneWorkerAndSeveralAgree) { expect_parallel_child_passes(one_worker_and_several); }

// Both coefficients alike in every cell: the same kinds, variables, degree
// ranges and numbers, so that a route's result is the other's bit for bit.
bool same_form(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag == BH_ZERO) return true;
  if (a.flag == BH_INTMP) return mpz_cmp(intmpof(a), intmpof(b)) == 0;
  if (a.flag != BH_POLP) return false;
  const polplein &p = coef2polp(a), &q = coef2polp(b);
  if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
  for (int d = p.degreemin; d <= p.degreemax; ++d)
    if (!same_form(*p.getcoef(d), *q.getcoef(d))) return false;
  return true;
}

// Every monomial of v of total degree at most d, each kept with probability
// fill, coefficients drawn from [-99, 99] times 10^digits; never zero.
std::string rdense(std::mt19937& g, const std::vector<std::string>& v, int d, double fill, int digits) {
  std::uniform_int_distribution<int> c(-99, 99);
  std::uniform_real_distribution<double> keep(0, 1);
  std::string s = "1";
  std::vector<int> e(v.size(), 0);
  for (;;) {
    int t = 0;
    for (int x : e) t += x;
    if (t <= d && keep(g) < fill) {
      s += "+(" + std::to_string(c(g)) + ")*10^" + std::to_string(digits);
      for (size_t i = 0; i < v.size(); ++i) s += "*" + v[i] + "^" + std::to_string(e[i]);
    }
    size_t i = 0;
    while (i < e.size() && ++e[i] > d) e[i++] = 0;
    if (i == e.size()) break;
  }
  return s;
}

// A and B of the child's session in the dense form, the caller's to free.
void child_dense_operands(coef& a, coef& b) {
  coef x = child_value("A"), y = child_value("B");
  a = polplein_todense(x), b = polplein_todense(y);
  annulcoef(&x);
  annulcoef(&y);
}

// The routes on random inputs of the shapes that choose between FLINT's
// methods (dense in four variables or more, dense in fewer, sparse), with
// contents and signs: the primes' gcd and FLINT's alike in every cell, and a
// script's gcd, which takes FLINT above some hundred terms, the same value on
// one worker and on four.
void routes_agree(const char* home) {
  polintmod_testing::start(home);
  std::mt19937 g(52817);
  struct Shape {
    std::vector<std::string> v;
    int dg, dc;   // total degrees of the gcd and of the cofactors
    double fill;  // the share of the monomials kept
    int digits;
  };
  const Shape shapes[] = {
      {{"x", "y", "z", "t"}, 4, 2, 1.0, 0},       {{"x", "y", "z", "t", "u"}, 2, 2, 1.0, 6},
      {{"x", "y", "z"}, 6, 4, 1.0, 0},            {{"x", "y"}, 12, 10, 0.8, 20},
      {{"x", "y", "z", "t", "u"}, 5, 4, 0.05, 0}, {{"x", "y", "z", "t"}, 0, 6, 1.0, 0},
  };
  const std::vector<t_variable*> all = vars({"x", "y", "z", "t", "u"});
  const bool flint = zlk_flint_ready();
  for (int k = 0; k < 12; ++k) {
    const Shape& sh = shapes[k % 6];
    std::vector<t_variable*> V;
    for (t_variable* x : all)
      for (const std::string& n : sh.v)
        if (x == adrvar(ctx(), n.c_str(), 1)) V.push_back(x);
    const std::string G = "(" + rdense(g, sh.v, sh.dg, sh.fill, sh.digits) + ")";
    const std::string sign = k % 4 == 1 ? "-" : "", content = k % 3 == 2 ? "6*" : "";
    child_run(("A = " + sign + content + G + "*(" + rdense(g, sh.v, sh.dc, sh.fill, 0) + ")$ B = 4*" + G + "*(" +
               rdense(g, sh.v, sh.dc, sh.fill, 0) + ")$")
                  .c_str(),
              3);
    const std::string what = "case " + std::to_string(k) + ", gcd " + G.substr(0, 60);
    coef a, b;
    child_dense_operands(a, b);
    t_cctx priv;
    priv.pushandcopyLocalCctx(ctx());
    priv.setMode((int32_t)ZLK_MODE_POLP);
    coef gp = coef_zero(), gf = coef_zero();
    clear_errors();
    CHILD_EXPECT(gcd_mgcd2_by(&priv, a, b, V, t_mgcd_route::primes, gp), (what + ": by the primes").c_str());
    const bool ranf = gcd_mgcd2_by(&priv, a, b, V, t_mgcd_route::flint, gf);
    const t_mgcd_route chosen = gcd_mgcd_route(a, b, V);
    priv.popLocalCctx();
    CHILD_EXPECT(ranf == flint, (what + ": FLINT runs where it is built").c_str());
    if (ranf) CHILD_EXPECT(same_form(gp, gf), (what + ": FLINT's gcd in the primes' form").c_str());
    CHILD_EXPECT(flint || chosen == t_mgcd_route::primes, (what + ": no FLINT, the primes").c_str());
    CHILD_EXPECT(!flint || sh.fill < 0.5 || chosen == t_mgcd_route::flint, (what + ": the large go to FLINT").c_str());
    // the gcd's content is the inputs', its leading coefficient positive
    const std::string want = (content.empty() ? "" : "2*") + G;
    CHILD_EXPECT(child_equals(gp, want) || child_equals(gp, "-" + want), (what + ": the gcd").c_str());
    std::string got[2];
    for (int w = 0; w < 2; ++w) {
      child_run((w ? child_workers_setting(4) : std::string("_cpu = 1$")).c_str(), 4);
      child_run("GG = gcd(A, B)$", 5);
      CHILD_EXPECT(child_equals(gp, "GG"), (what + ": a script's gcd, worker count " + std::to_string(w)).c_str());
      got[w] = child_printed("GG;");
    }
    CHILD_EXPECT(got[0] == got[1], (what + ": one worker and four").c_str());
    annulcoef(&gp);
    annulcoef(&gf);
    annulcoef(&a);
    annulcoef(&b);
  }
  // operands in different variables: z and t in one of them only
  if (flint) {
    const std::string G = "(" + rdense(g, {"x", "y"}, 6, 1.0, 0) + ")";
    child_run(("A = " + G + "*(" + rdense(g, {"x", "y", "z", "t"}, 3, 1.0, 0) + ")$ B = " + G + "*(" +
               rdense(g, {"x", "y"}, 8, 1.0, 0) + ")$ GG = gcd(A, B)$")
                  .c_str(),
              3);
    coef a, b;
    child_dense_operands(a, b);
    t_cctx priv;
    priv.pushandcopyLocalCctx(ctx());
    priv.setMode((int32_t)ZLK_MODE_POLP);
    coef gp = coef_zero(), gf = coef_zero();
    const std::vector<t_variable*> V = vars({"x", "y", "z", "t"});
    const bool ran = gcd_mgcd2_by(&priv, a, b, V, t_mgcd_route::primes, gp) &&
                     gcd_mgcd2_by(&priv, a, b, V, t_mgcd_route::flint, gf);
    priv.popLocalCctx();
    CHILD_EXPECT(ran && same_form(gp, gf), "variables of one operand only: both routes alike");
    CHILD_EXPECT(child_equals(gp, "GG"), "variables of one operand only: a script's gcd");
    annulcoef(&gp);
    annulcoef(&gf);
    annulcoef(&a);
    annulcoef(&b);
  }
  exit(0);
}
TEST(MultimodGcdDeathTest, RoutesAgree) { expect_child_passes(routes_agree); }

// The type table's gcdext column for series and constants gives what the
// coefficient table's entry for the two kinds makes: for two integers g and
// Bezout's u, v (g = u*a + v*b); for integer polynomials, where Bezout's
// identity needs rationals, g and the cofactors (a = g*u, b = g*v).
void extended_gcd(const char* home) {
  polintmod_testing::start(home);
  struct Case {
    std::string a, b, g;
    bool bezout;
  };
  // the table's entries for series are those of the dense form
  child_run("_mode = POLP$", 3);
  const Case cases[] = {{"6", "4", "2", true},           {"-15", "35", "5", true},
                        {"x^2-1", "x-1", "x-1", false}, {"6*x^2-6", "4*x+4", "2*x+2", false}};
  for (const Case& c : cases) {
    child_run(("aa = " + c.a + "$ bb = " + c.b + "$").c_str(), 3);
    t_idcommon *g = nullptr, *u = nullptr, *v = nullptr;
    clear_errors();
    zlk_id_gcdext(ctx(), polintmod_testing::named("aa"), polintmod_testing::named("bb"), g, u, v);
    CHILD_EXPECT(!zlk_errorflag() && g && u && v, (c.a + ", " + c.b).c_str());
    if (c.bezout)
      CHILD_EXPECT(g->getFlag() == IDF_CONSTANTE && u->getFlag() == IDF_CONSTANTE && v->getFlag() == IDF_CONSTANTE,
                   "three new constants");
    const char* names[3] = {"gg", "uu", "vv"};
    t_idcommon* made[3] = {g, u, v};
    for (int k = 0; k < 3; ++k) {
      coef x = copycoef(static_cast<t_idcoef*>(made[k])->getcoef());
      adrser(ctx(), names[k], 1)->resetandset(ctx(), x);
      made[k]->Vdelete();
    }
    const std::string what = c.a + ", " + c.b + ": " + child_printed("gg; uu; vv;");
    CHILD_EXPECT(child_printed("gg - (" + c.g + ");") == "0", what.c_str());
    if (c.bezout)
      CHILD_EXPECT(child_printed("gg - (uu*aa + vv*bb);") == "0", what.c_str());
    else
      CHILD_EXPECT(child_printed("aa - gg*uu;") == "0" && child_printed("bb - gg*vv;") == "0", what.c_str());
  }
  // two variables: no entry, a numbered error and nothing made
  child_run("aa = x*y+1$ bb = x+y$", 3);
  t_idcommon *g = nullptr, *u = nullptr, *v = nullptr;
  clear_errors();
  zlk_id_gcdext(ctx(), polintmod_testing::named("aa"), polintmod_testing::named("bb"), g, u, v);
  CHILD_EXPECT(last_error_is(516) && !g && !u && !v, "two variables: error 516, no values");
  exit(0);
}
TEST(MultimodGcdDeathTest, ExtendedGcdOfSeriesAndConstants) { expect_child_passes(extended_gcd); }

// -7 + 2^40*x from three primes: the residues as GMP integers for the first
// and the third, as Montgomery residues of the modular kind for the second;
// a term that vanishes modulo one prime; a variable outside the list.
void remaindering(const char* home) {
  polintmod_testing::start(home);
  const std::vector<t_variable*> V = vars({"x"});
  const unsigned p[3] = {prime(0), prime(1), prime(2)};
  mpz_t c1, r;
  mpz_inits(c1, r, nullptr);
  mpz_ui_pow_ui(c1, 2, 40);
  coef images[3];
  for (int i = 0; i < 3; ++i) {
    t_modscalar1<unsigned int> mod;
    mod.setN(p[i]);
    const unsigned r0 = (unsigned)(p[i] - 7), r1 = (unsigned)mpz_fdiv_ui(c1, p[i]);
    polplein_allocate(&images[i], 0, 1, V[0]);
    polplein& P = coef2polp(images[i]);
    if (i == 1) {
      *P.getcoef(0) = t_intmodcoef<unsigned int>::copy2coef(mod.from_ext(r0));
      *P.getcoef(1) = t_intmodcoef<unsigned int>::copy2coef(mod.from_ext(r1));
    } else {
      mpz_set_ui(r, r0);
      *P.getcoef(0) = copy2coef(r);
      mpz_set_ui(r, r1);
      *P.getcoef(1) = copy2coef(r);
    }
  }
  coef out = coef_zero();
  CHILD_EXPECT(rebuild_multipoly_using_cra(ctx(), 3, p, images, V, out), "three images");
  CHILD_EXPECT(child_equals(out, "-7 + 2^40*x"), "-7 + 2^40 x");
  annulcoef(&out);
  // the first image alone, lifted in its symmetric range: 2^40 is beyond it
  CHILD_EXPECT(rebuild_multipoly_using_cra(ctx(), 1, p, images, V, out), "one image");
  mpz_fdiv_r_ui(r, c1, p[0]);
  if (mpz_cmp_ui(r, p[0] / 2) > 0) mpz_sub_ui(r, r, p[0]);
  CHILD_EXPECT(child_equals(out, "-7 + (" + digits(r) + ")*x"), "the symmetric lift of one image");
  annulcoef(&out);
  // a variable outside the list
  CHILD_EXPECT(!rebuild_multipoly_using_cra(ctx(), 3, p, images, vars({"y"}), out) && zlk_iszero(out), "y");
  for (coef& c : images) annulcoef(&c);
  mpz_clears(c1, r, nullptr);
  exit(0);
}
TEST(MultimodGcdDeathTest, RemainderingOfEitherResidueForm) { expect_child_passes(remaindering); }

}  // namespace mmgcd_test
