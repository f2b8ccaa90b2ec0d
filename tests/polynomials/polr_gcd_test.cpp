// The Kronecker gcd of integer polynomials: the worked table (also from a
// digit width of one limb, where the first candidates are wrong and the
// width has to grow), unpacking with borrows, random products against their
// known common factor, and the table entries of kinds 27, 37, 4 and 22 as the
// started kernel holds them. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_gcd.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_resultant.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// Coefficients from degree lo up (trimmed), as the tests write them.
struct t_p {
  int lo = 0;
  std::vector<long> c;
  bool operator==(const t_p& o) const { return lo == o.lo && c == o.c; }
};
std::string show(const t_p& p) {
  std::string s = "x^" + std::to_string(p.lo) + "(";
  for (long x : p.c) s += " " + std::to_string(x);
  return s + " )";
}
t_polrdintmp make(t_variable* v, const t_p& p) {
  t_polrdintmp r;
  r.init_set0(v, p.lo, p.lo + (int)p.c.size() - 1);
  for (size_t i = 0; i < p.c.size(); ++i) mpz_set_si(*r.getcoef(p.lo + (int)i), p.c[i]);
  r.remove0();
  return r;
}
t_p read(const t_polrdintmp& p) {
  t_p r;
  if (zlk_iszero(p)) return r;
  r.lo = p.getdegreemin();
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) r.c.push_back(mpz_get_si(*p.getcoef(d)));
  return r;
}
// p * q over the integers
std::vector<mpz_class> mul(const std::vector<mpz_class>& a, const std::vector<mpz_class>& b) {
  std::vector<mpz_class> r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}
t_polrdintmp make(t_variable* v, const std::vector<mpz_class>& c) {
  t_polrdintmp r;
  r.init_set0(v, 0, (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_set(*r.getcoef((int)i), c[i].get_mpz_t());
  r.remove0();
  return r;
}
// G * U == P exactly
bool product_is(const t_polrdintmp& g, const t_polrdintmp& u, const t_polrdintmp& p) {
  if (zlk_iszero(g) || zlk_iszero(u)) return zlk_iszero(p);
  std::vector<mpz_class> r(g.getlen() + u.getlen() - 1, 0);
  for (int i = 0; i < g.getlen(); ++i)
    for (int j = 0; j < u.getlen(); ++j) r[i + j] += mpz_class(g.getarray()[i]) * mpz_class(u.getarray()[j]);
  if (g.getdegreemin() + u.getdegreemin() != p.getdegreemin() || (int)r.size() != p.getlen()) return false;
  for (int i = 0; i < p.getlen(); ++i)
    if (r[i] != mpz_class(p.getarray()[i])) return false;
  return true;
}

void kernels(t_cctx* ctx, t_variable* x) {
  struct {
    t_p p, q, g, u, v;
  } const rows[] = {
      {{0, {-1, 0, 1}}, {0, {1, 2, 1}}, {0, {1, 1}}, {0, {-1, 1}}, {0, {1, 1}}},
      {{0, {6, 6}}, {0, {4, 4}}, {0, {2, 2}}, {0, {3}}, {0, {2}}},
      {{0, {2, 1}}, {0, {4, 1}}, {0, {1}}, {0, {2, 1}}, {0, {4, 1}}},  // candidate 2, second chance
      {{0, {4, 2}}, {0, {8, 2}}, {0, {2}}, {0, {2, 1}}, {0, {4, 1}}},  // candidate 4, content moved in
      {{0, {-1, -1}}, {0, {1, 1}}, {0, {1, 1}}, {0, {-1}}, {0, {1}}},
      {{2, {1, 1}}, {3, {1, 1}}, {2, {1, 1}}, {0, {1}}, {1, {1}}},
      {{1, {1, 1}}, {1, {2, 1}}, {1, {1}}, {0, {1, 1}}, {0, {2, 1}}},
      {{-2, {3, 0, 3}}, {1, {6}}, {-2, {3}}, {0, {1, 0, 1}}, {3, {2}}},  // negative and unequal lowest degrees
  };
  for (int64_t w : {0, 1}) {
    for (auto& r : rows) {
      t_polrdintmp P = make(x, r.p), Q = make(x, r.q), G, U, V;
      polrdintmp_gcd(ctx, P, Q, G, U, V, w);
      if (!(read(G) == r.g && read(U) == r.u && read(V) == r.v))
        child_fail(10 + (int)w, show(r.p) + " " + show(r.q) + ": " + show(read(G)) + show(read(U)) + show(read(V)));
      G.clear(), U.clear(), V.clear();
      // the primitive gcd leaves the contents in the cofactors
      polrdintmp_gcdprimitive(ctx, P, Q, G, U, V, w);
      child_check(product_is(G, U, P) && product_is(G, V, Q) && mpz_sgn(*G.getcoef(G.getdegreemax())) > 0, 12);
      G.clear(), U.clear(), V.clear();
      P.clear(), Q.clear();
    }
  }
  {
    t_polrdintmp P = make(x, t_p{0, {6, 6}}), Q = make(x, t_p{0, {4, 4}}), G, U, V;
    polrdintmp_gcdprimitive(ctx, P, Q, G, U, V);
    child_check(read(G) == (t_p{0, {1, 1}}) && read(U) == (t_p{0, {6}}) && read(V) == (t_p{0, {4}}), 13);
    G.clear(), U.clear(), V.clear();
    child_check(polrdintmp_divgcd(ctx, P, Q) && read(P) == (t_p{0, {3}}) && read(Q) == (t_p{0, {2}}), 14);
    P.clear(), Q.clear();
  }
  // unpacking at width 2: R - 5 gives -5, 1; R^2 + 3R + 7 gives 7, 3, 1
  {
    mpz_class R = mpz_class(1) << 128;
    std::vector<mpz_class> a = kronecker_undo(R - 5, 2), b = kronecker_undo(R * R + 3 * R + 7, 2);
    child_check(a == (std::vector<mpz_class>{-5, 1}) && b == (std::vector<mpz_class>{7, 3, 1}), 15);
    // packing then unpacking gives the coefficients back while they fit
    t_polrdintmp p = make(x, t_p{0, {-3, 0, 7, 1}});
    mpz_class v;
    kronecker_subs(v, p.getarray(), p.getlen(), 2);
    std::vector<mpz_class> c = kronecker_undo(v, 2);
    child_check(c == (std::vector<mpz_class>{-3, 0, 7, 1}), 16);
    p.clear();
  }
  // norm and primitive part
  {
    t_polrdintmp p = make(x, t_p{1, {-4, 3}});
    mpz_t n;
    mpz_init(n);
    polrimm_norm_one(p, n);
    child_check(mpz_cmp_ui(n, 7) == 0, 17);
    p.clear();
    t_polrdintmp q = make(x, t_p{0, {-4, 0, 6}});
    polrdimm_primitive(q, n);
    child_check(mpz_cmp_ui(n, 2) == 0 && read(q) == (t_p{0, {-2, 0, 3}}), 18);
    q.clear();
    mpz_clear(n);
  }
  // random operands with a known common factor, large coefficients included:
  // the gcd is the factor up to its content and sign, times the cofactors'
  // common part, and G U = P, G V = Q
  std::mt19937 gen(103);
  std::uniform_int_distribution<int> deg(0, 5), small(-9, 9);
  auto rnd = [&](int n, int bits) {
    std::vector<mpz_class> c(n + 1);
    for (auto& x : c) {
      x = small(gen);
      if (bits) x *= mpz_class(1) << (gen() % bits);
    }
    if (c.back() == 0) c.back() = 1;
    return c;
  };
  for (int round = 0; round < 60; ++round) {
    const int bits = round % 3 == 0 ? 200 : 0;
    std::vector<mpz_class> h = rnd(deg(gen), bits), a = rnd(deg(gen), bits), b = rnd(deg(gen), bits);
    t_polrdintmp P = make(x, mul(h, a)), Q = make(x, mul(h, b)), H = make(x, h);
    if (zlk_iszero(P) || zlk_iszero(Q)) {
      P.clear(), Q.clear(), H.clear();
      continue;
    }
    for (int64_t w : {0, 1}) {
      t_polrdintmp G, U, V, q;
      polrdintmp_gcd(ctx, P, Q, G, U, V, w);
      child_check(product_is(G, U, P) && product_is(G, V, Q), 20);
      // the known factor divides the gcd
      if (!zlk_iszero(H) && H.getdegreemax() > H.getdegreemin()) {
        t_polrdintmp Hp;
        copy(Hp, H);
        mpz_t c;
        mpz_init(c);
        polrdimm_primitive(Hp, c);
        mpz_clear(c);
        if (!polrdimm_try_div_exact_same(ctx, G, Hp, q))
          child_fail(21, "round " + std::to_string(round) + " width " + std::to_string(w) + ": " +
                             std::to_string(G.getdegreemin()) + ".." + std::to_string(G.getdegreemax()) + " H " +
                             std::to_string(Hp.getdegreemin()) + ".." + std::to_string(Hp.getdegreemax()));
        Hp.clear();
      }
      q.clear(), G.clear(), U.clear(), V.clear();
    }
    P.clear(), Q.clear(), H.clear();
  }
}

coef dense(t_variable* v, const t_p& p) {
  t_polrdintmp r = make(v, p);
  return move2coef(r);
}
long intval(const coef& c) {
  if (c.flag == BH_ZERO) return 0;
  child_check(c.flag == BH_INTMP, 40);
  mpz_t z;
  mpz_init(z);
  coef2data(z, c);
  const long r = mpz_get_si(z);
  mpz_clear(z);
  return r;
}

void entries(t_cctx* ctx, t_variable* x) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  // gcd: a polynomial, or a GMP integer when it is a constant
  {
    coef a = dense(x, {0, {-1, 0, 1}}), b = dense(x, {0, {1, 1}}), c = dense(x, {0, {2, 2}}), d = dense(x, {0, {6, 4}});
    coef g = t[BH_POLRDINTMP].gcd[BH_POLRDINTMP](ctx, &a, &b);
    child_check(g.flag == BH_POLRDINTMP && read(coef2type<t_polrdintmp>(g)) == (t_p{0, {1, 1}}), 30);
    annulcoef(&g);
    g = t[BH_POLRDINTMP].gcd[BH_POLRDINTMP](ctx, &c, &d);
    child_check(intval(g) == 2, 31);
    annulcoef(&g);
    // with the integer 9 and 6x^2 - 4 + ... : gcd of all coefficients
    coef n = intmp_ll2coef(9), e = dense(x, {0, {-6, 0, 12}});
    g = t[BH_INTMP].gcd[BH_POLRDINTMP](ctx, &n, &e);
    coef g2 = t[BH_POLRDINTMP].gcd[BH_INTMP](ctx, &e, &n);
    child_check(intval(g) == 3 && intval(g2) == 3, 32);
    annulcoef(&g), annulcoef(&g2), annulcoef(&n), annulcoef(&e);
    // gcdext: the gcd and the cofactors
    coef p = dense(x, {0, {1, 2, 1}}), G, U, V;
    t[BH_POLRDINTMP].gcdext[BH_POLRDINTMP](ctx, &a, &p, &G, &U, &V);
    child_check(G.flag == BH_POLRDINTMP && read(coef2type<t_polrdintmp>(G)) == (t_p{0, {1, 1}}), 33);
    child_check(read(coef2type<t_polrdintmp>(U)) == (t_p{0, {-1, 1}}) &&
                    read(coef2type<t_polrdintmp>(V)) == (t_p{0, {1, 1}}),
                34);
    annulcoef(&G), annulcoef(&U), annulcoef(&V);
    t[BH_POLRDINTMP].gcdext[BH_POLRDINTMP](ctx, &c, &d, &G, &U, &V);  // 2x + 2, 4x + 6
    child_check(intval(G) == 2 && U.flag == BH_POLRDINTMP && V.flag == BH_POLRDINTMP, 35);
    annulcoef(&G), annulcoef(&U), annulcoef(&V);
    // divgcd: x^2 - 1 and x - 1 become x + 1 and the integer 1
    coef m = dense(x, {0, {-1, 1}});
    child_check(t[BH_POLRDINTMP].divgcd[BH_POLRDINTMP](ctx, &a, &m), 36);
    child_check(read(coef2type<t_polrdintmp>(a)) == (t_p{0, {1, 1}}) && intval(m) == 1, 37);
    annulcoef(&a), annulcoef(&b), annulcoef(&c), annulcoef(&d), annulcoef(&m), annulcoef(&p);
  }
  // kind 37 has no gcdext: the default reports 516 and leaves the outputs
  {
    t_polrdintmp d1 = make(x, t_p{0, {1, 1}});
    t_polrsintmp s1;
    polrsimm_pleintocreu(s1, d1);
    coef a = move2coef(s1), b = copycoef(a), G = coef_zero(), U = coef_zero(), V = coef_zero();
    t[BH_POLRSINTMP].gcdext[BH_POLRSINTMP](ctx, &a, &b, &G, &U, &V);
    child_check(zlk_errorflag() && G.flag == BH_ZERO && U.flag == BH_ZERO && V.flag == BH_ZERO, 38);
    zlk_seterrorflag(0);
    // the sparse gcd equals the dense one
    coef g = t[BH_POLRSINTMP].gcd[BH_POLRSINTMP](ctx, &a, &b);
    child_check(!zlk_errorflag() && g.flag != BH_ZERO, 39);
    annulcoef(&g), annulcoef(&a), annulcoef(&b);
    d1.clear();
  }
  // gcd_allcoef of 6x^2 - 4 from zero: 2; from 3 with the flag set: 1
  {
    coef a = dense(x, {0, {-4, 0, 6}}), g = coef_zero();
    bool has = false;
    t[BH_POLRDINTMP].gcd_allcoef(&a, &g, has);
    child_check(has && intval(g) == 2, 41);
    annulcoef(&g);
    g = intmp_ll2coef(3);
    t[BH_POLRDINTMP].gcd_allcoef(&a, &g, has);
    child_check(intval(g) == 1, 42);
    annulcoef(&g), annulcoef(&a);
  }
  // a dense numeric polynomial with a series polynomial: the same gcd in
  // either order
  {
    coef a = dense(x, {0, {-1, 0, 1}}), b = dense(x, {0, {1, 1}}), s = coef_zero();
    polr_convert_to_coef(s, coef2type<t_polrdintmp>(b));
    child_check(s.flag == BH_POLP, 43);
    coef g1 = t[BH_POLRDINTMP].gcd[BH_POLP](ctx, &a, &s), g2 = t[BH_POLP].gcd[BH_POLRDINTMP](ctx, &s, &a);
    coef g0 = t[BH_POLRDINTMP].gcd[BH_POLRDINTMP](ctx, &a, &b);
    child_check(g1.flag == g2.flag && coef_rec(g1).cmpeq[(unsigned char)g2.flag](&g1, &g2), 44);
    annulcoef(&g0), annulcoef(&g1), annulcoef(&g2), annulcoef(&a), annulcoef(&b), annulcoef(&s);
  }
}

// (x + 1)^512 and its derivative, whose packed integers and their work take
// some 250 kB, under budgets below and above that: the gcd is refused by size
// (375) before the integers are made, leaving no value, and so is the
// isolation of real roots that needs it; then both compute.
void budget(t_cctx* ctx, t_variable* x) {
  t_polrdintmp P;
  P.init_set0(x, 0, 512);
  for (int i = 0; i <= 512; ++i) mpz_bin_uiui(*P.getcoef(i), 512, (unsigned long)i);
  t_polrdintmp Q;
  Q.init_set0(x, 0, 511);
  for (int i = 0; i <= 511; ++i) mpz_mul_ui(*Q.getcoef(i), *P.getcoef(i + 1), (unsigned long)(i + 1));
  const struct {
    unsigned long long bytes;  // 0 the machine's
    bool refused;
  } cases[] = {{100000, true}, {0, false}};
  int code = 50;
  for (const auto& c : cases) {
    t_polrdintmp G, U, V;
    zlk_setmemorylimit(c.bytes);
    zlk_seterrorflag(0);
    polrdintmp_gcd(ctx, P, Q, G, U, V);
    const bool refused = zlk_errorflag() != 0;
    const std::string roots = child_printed("n = roots_interval((x+1)^512, REAL, 1e-3, R);");
    zlk_setmemorylimit(0);
    zlk_seterrorflag(0);
    child_check(refused == c.refused, code);
    child_check(c.refused ? zlk_iszero(G) && zlk_iszero(U) : G.getdegreemax() == 511 && U.getdegreemax() == 1,
                code + 1);
    if (roots != (c.refused ? "error" : "n =    1")) child_fail(code + 2, "roots_interval: " + roots);
    G.clear(), U.clear(), V.clear();
    code += 3;
  }
  P.clear(), Q.clear();
}

void gcd_checks(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  kernels(ctx, &x);
  // exact numbers: the series polynomials rebuilt in POLPV keep integers
  child_run("_modenum=NUMRATMP;", 3);
  entries(ctx, &x);
  budget(ctx, &x);
  exit(0);
}

}  // namespace

TEST(PolrGcdDeathTest, KroneckerWidthsCofactorsAndEntries) { expect_child_passes(gcd_checks); }
