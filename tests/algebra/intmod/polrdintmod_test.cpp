// The dense residue polynomial kinds 62, 57 and 60: their names and the tag
// lookup by residue width, the reduction of GMP-integer polynomials (zero
// residues trimmed), the gcd, extended-gcd and factorization entries with
// their refusals (another variable, a series in two variables), and random
// sums, products, dest += x*y, gcds and extended gcds of every width against
// the modular library's dense polynomials. Run in a child: start-up is once
// per process.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_testing.h"
#include "algebra/intmod/polrdintmod.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/intmodcoef.h"
#include "numeric/arrays/arrays.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_modes.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

template <class T>
using M = t_modscalar1<T>;
template <class T>
using U = simodp::t_upolymodp<T>;

using polintmod_testing::clear_errors;
using polintmod_testing::g_errors;
using polintmod_testing::start;

// Whether the last error is n's text naming the kinds a and b.
bool raised(int n, int a, int b) {
  if (g_errors.empty() || !zlk_errorflag()) return false;
  char want[256];
  snprintf(want, sizeof want, zlk_getmsgerror(n), coef_kindword(a), coef_kindword(b));
  return g_errors.back().find(want) != std::string::npos;
}

template <class T>
M<T> modulus(T p) {
  M<T> m;
  m.setN(p);
  return m;
}

// The polynomial of the ordinary coefficients c (degree 0 first) in x, as a
// cell: trimmed, so a constant is a residue and zero the zero cell.
template <class T>
coef dense(t_variable* x, const std::vector<long>& c, const M<T>& m) {
  t_polrdintmod<T> p;
  p.init_set0(x, 0, (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i)
    *p.getcoef((int)i) = t_intmodinfo::from_ext<T>((int)c[i], m);
  p.remove0();
  return move2coef(p);
}

// A cell of the zero kind, a residue or a polynomial of kind M as a
// polynomial of the library; anything else ends the child.
template <class T>
U<T> lib(t_cctx* ctx, const coef& c, const M<T>& m) {
  if (c.flag == BH_ZERO) return U<T>(0, m);
  if (c.flag == t_intmodcoef<T>::getFlag()) {
    U<T> u(0, m);
    u[0] = t_intmodcoef<T>::coef2type(c);
    return u;
  }
  CHILD_EXPECT(c.flag == t_polrdintmod<T>::kind, "a residue polynomial cell");
  const t_polrdintmod<T>& p = coef2type<t_polrdintmod<T>>(c);
  CHILD_EXPECT(!zlk_iszero(*p.getcoef(p.getdegreemin())) && !zlk_iszero(*p.getcoef(p.getdegreemax())),
               "no zero residue at either end");
  return p.to_upoldintmod(ctx);
}
template <class T>
U<T> lib(const std::vector<long>& c, const M<T>& m) {
  U<T> u((int)c.size() - 1, m);
  for (size_t i = 0; i < c.size(); ++i) u[(int)i] = t_intmodinfo::from_ext<T>((int)c[i], m);
  u.update_degreemax();
  return u;
}

coef gcd(t_cctx* ctx, const coef& a, const coef& b) { return coef_rec(a).gcd[coef_col(b)](ctx, &a, &b); }
void gcdext(t_cctx* ctx, const coef& a, const coef& b, coef& g, coef& u, coef& v) {
  g = u = v = coef_zero();
  coef_rec(a).gcdext[coef_col(b)](ctx, &a, &b, &g, &u, &v);
}

// ---- names, lookup, reduction ----
TEST(PolrdIntModDeathTest, NamesLookupAndReduction) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    for (const t_coefkind_row& r : zlk_coefkind_rows)
      if (r.family == t_coefkind_family::residuepoly)
        CHILD_EXPECT(g_zlk_coef_vtable[r.kind].name && std::string(g_zlk_coef_vtable[r.kind].name) == r.record,
                     "the name");
    CHILD_EXPECT(t_polrdintmod8::getFlag() == 62 && t_polrdintmod16::getFlag() == 57 &&
                     t_polrdintmod32::getFlag() == 60,
                 "the tags the registration gave");
    // the lookup by the width of the context's setting
    {
      t_cctx w;
      w.pushandcopyLocalCctx(ctx);
      w.setModenum(NUMINTMOD);
      w.getIntModInfo()->setprime<unsigned char>(113);
      CHILD_EXPECT(polrdintmod_getflag(&w) == 62, "1 byte");
      w.getIntModInfo()->setprime<unsigned short>(7);
      CHILD_EXPECT(polrdintmod_getflag(&w) == 57, "2 bytes");
      w.getIntModInfo()->setprime<unsigned int>(1000003);
      CHILD_EXPECT(polrdintmod_getflag(&w) == 60, "4 bytes");
      w.getIntModInfo()->setprime<unsigned long long>(1000003);
      CHILD_EXPECT(polrdintmod_getflag(&w) == 61, "8 bytes: the tag no kind registers");
      w.popLocalCctx();
    }
    // a GMP-integer polynomial into mode 7: zero residues leave no cell at
    // either end, a constant is a residue, zero the zero cell
    t_idpolintmod_switchcctx<M<unsigned short>> scope(modulus<unsigned short>(7), ctx);
    t_variable x("x");
    const M<unsigned short> m = modulus<unsigned short>(7);
    struct {
      std::vector<long> f;       // GMP integers, degree 0 first
      std::vector<long> want;    // residues, degree 0 first
      int lo, hi;                // the cell's range; hi < lo: not a polynomial
    } cases[] = {
        {{1, 1, 7}, {1, 1}, 0, 1},
        {{7, 0, 1, 14}, {0, 0, 1}, 2, 2},
        {{3, 0, -7}, {3}, 0, -1},
        {{7, 0, 7, 14}, {}, 0, -1},
        {{-1, 0, 8}, {-1, 0, 1}, 0, 2},
    };
    for (const auto& c : cases) {
      t_polrdintmp z;
      z.init_set0(&x, 0, (int)c.f.size() - 1);
      for (size_t i = 0; i < c.f.size(); ++i) mpz_set_si(*z.getcoef((int)i), c.f[i]);
      coef in = move2coef(z);
      CHILD_EXPECT(in.flag == BH_POLRDINTMP, "a kind-27 input");
      coef r = coef_rec(in).convertmodenumcopy[NUMINTMOD](in);
      if (c.hi >= c.lo) {
        CHILD_EXPECT(r.flag == BH_POLRDINTMODT16, "a polynomial of kind 57");
        const t_polrdintmod16& p = coef2type<t_polrdintmod16>(r);
        CHILD_EXPECT(p.getdegreemin() == c.lo && p.getdegreemax() == c.hi, "the range after trimming");
      } else if (c.want.empty()) {
        CHILD_EXPECT(r.flag == BH_ZERO, "zero");
      } else {
        CHILD_EXPECT(r.flag == t_intmodcoef<unsigned short>::getFlag(), "a residue");
      }
      CHILD_EXPECT(lib(scope.getcctx(), r, m) == lib(c.want.empty() ? std::vector<long>{0} : c.want, m),
                   "the residues");
      // in place, the same
      coef q = copycoef(in);
      coef_rec(q).convertmodenum[NUMINTMOD](&q);
      CHILD_EXPECT(q.flag == r.flag && lib(scope.getcctx(), q, m) == lib(scope.getcctx(), r, m), "in place");
      annulcoef(&q), annulcoef(&r), annulcoef(&in);
    }
    exit(0);
  });
}

// ---- gcd, extended gcd, factorization, refusals ----
TEST(PolrdIntModDeathTest, GcdGcdextFactorizeAndRefusals) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    const M<unsigned short> m = modulus<unsigned short>(7);
    t_idpolintmod_switchcctx<M<unsigned short>> scope(m, ctx);
    t_cctx* c = scope.getcctx();
    // the series leaves of this mode are these kinds: no conversion back
    c->setMode(ZLK_MODE_POLPV);
    t_variable x("x"), y("y");
    auto d = [&](const std::vector<long>& v) { return dense<unsigned short>(&x, v, m); };
    const coef one = coef_cctx_get1(c);
    CHILD_EXPECT(one.flag == t_intmodcoef<unsigned short>::getFlag(), "the context's 1 is a residue");
    clear_errors();
    // x^2 - 1 and x - 1: x - 1, of kind 57
    {
      coef a = d({-1, 0, 1}), b = d({-1, 1});
      coef g = gcd(c, a, b);
      CHILD_EXPECT(g.flag == BH_POLRDINTMODT16 && lib(c, g, m) == lib({-1, 1}, m), "gcd(x^2-1, x-1) = x-1");
      annulcoef(&g), annulcoef(&a), annulcoef(&b);
    }
    // a constant gcd is the context's 1: coprime polynomials, and a residue
    {
      coef a = d({1, 1}), b = d({2, 1}), e = d({0, 3, 1}), five = d({5});
      CHILD_EXPECT(five.flag == one.flag, "5 is a residue");
      for (auto [p, q] : {std::pair<coef*, coef*>{&a, &b}, {&e, &five}, {&five, &e}}) {
        coef g = gcd(c, *p, *q);
        CHILD_EXPECT(g.flag == one.flag && coef_rec(g).cmpeq[one.flag](&g, &one), "the context's 1");
      }
      // the extended gcd (residue, polynomial) and (polynomial, residue)
      for (auto [p, q] : {std::pair<coef*, coef*>{&five, &e}, {&e, &five}, {&a, &b}, {&e, &b}}) {
        coef g, u, v;
        gcdext(c, *p, *q, g, u, v);
        CHILD_EXPECT(!zlk_errorflag(), "no error");
        const U<unsigned short> G = lib(c, g, m);
        CHILD_EXPECT(G == lib(c, u, m) * lib(c, *p, m) + lib(c, v, m) * lib(c, *q, m), "g = u a + v b");
        CHILD_EXPECT(G == lib({1}, m), "coprime operands: g = 1");
        annulcoef(&g), annulcoef(&u), annulcoef(&v);
      }
      annulcoef(&a), annulcoef(&b), annulcoef(&e), annulcoef(&five);
    }
    // another variable: 662 and 663, zero results
    {
      coef a = d({1, 1}), b = dense<unsigned short>(&y, {1, 1}, m);
      coef g = gcd(c, a, b);
      CHILD_EXPECT(raised(662, 57, 57) && g.flag == BH_ZERO, "gcd of x+1 and y+1: 662");
      clear_errors();
      coef u, v;
      gcdext(c, a, b, g, u, v);
      CHILD_EXPECT(raised(663, 57, 57) && g.flag == BH_ZERO && u.flag == BH_ZERO && v.flag == BH_ZERO,
                   "gcdext of x+1 and y+1: 663, zero outputs");
      clear_errors();
      // a dense series polynomial in two variables, 1 + x*y: refused, both orders
      coef* cells = polplein_newcells(0, 1);
      cells[0] = copycoef(one);
      cells[1] = d({0, 1});
      coef s;
      polplein_set(&s, 0, 1, &y, cells);
      for (bool swapped : {false, true}) {
        g = swapped ? gcd(c, s, a) : gcd(c, a, s);
        const int k1 = swapped ? BH_POLP : BH_POLRDINTMODT16, k2 = swapped ? BH_POLRDINTMODT16 : BH_POLP;
        CHILD_EXPECT(raised(662, k1, k2) && g.flag == BH_ZERO, "(57, 4) and (4, 57) gcd: 662");
        clear_errors();
        if (swapped) gcdext(c, s, a, g, u, v);
        else gcdext(c, a, s, g, u, v);
        CHILD_EXPECT(raised(663, k1, k2) && g.flag == BH_ZERO && u.flag == BH_ZERO && v.flag == BH_ZERO,
                     "(57, 4) and (4, 57) gcdext: 663, zero outputs");
        clear_errors();
      }
      // a dense series polynomial in x alone is read as kind 57
      coef* xc = polplein_newcells(0, 2);
      xc[0] = d({-1});
      xc[2] = copycoef(one);
      coef sx;
      polplein_set(&sx, 0, 2, &x, xc);
      coef h = d({6, 1});
      for (bool swapped : {false, true}) {
        g = swapped ? gcd(c, sx, h) : gcd(c, h, sx);
        CHILD_EXPECT(!zlk_errorflag() && lib(c, g, m) == lib({-1, 1}, m), "gcd(x - 1, x^2 - 1) through (57, 4)");
        annulcoef(&g);
        if (swapped) gcdext(c, sx, h, g, u, v);
        else gcdext(c, h, sx, g, u, v);
        const U<unsigned short> A = lib({-1, 0, 1}, m), B = lib({-1, 1}, m);
        const U<unsigned short> rhs = swapped ? lib(c, u, m) * A + lib(c, v, m) * B
                                              : lib(c, u, m) * B + lib(c, v, m) * A;
        CHILD_EXPECT(!zlk_errorflag() && lib(c, g, m) == B && rhs == B, "gcdext through (57, 4)");
        annulcoef(&g), annulcoef(&u), annulcoef(&v);
      }
      // a negative power has no place in the library's polynomials: refused
      t_polrdintmod16 l;
      l.init_set0(&x, -1, 0);
      *l.getcoef(-1) = m.one();
      *l.getcoef(0) = m.one();
      coef neg = move2coef(l), five = d({5});
      for (const coef* q : {&a, &five}) {
        g = gcd(c, neg, *q);
        CHILD_EXPECT(raised(662, BH_POLRDINTMODT16, q->flag) && g.flag == BH_ZERO, "gcd with 1/x + 1: 662");
        clear_errors();
        gcdext(c, neg, *q, g, u, v);
        CHILD_EXPECT(raised(663, BH_POLRDINTMODT16, q->flag) && g.flag == BH_ZERO && u.flag == BH_ZERO &&
                         v.flag == BH_ZERO,
                     "gcdext with 1/x + 1: 663");
        clear_errors();
      }
      t_idcommon *fa = nullptr, *mu = nullptr;
      coef_rec(neg).factorize(c, &neg, fa, mu);
      CHILD_EXPECT(zlk_errorflag() && !fa && !mu, "factorize 1/x + 1: refused, no arrays");
      clear_errors();
      annulcoef(&neg), annulcoef(&five);
      annulcoef(&s), annulcoef(&sx), annulcoef(&h), annulcoef(&a), annulcoef(&b);
    }
    // (x+1)^2 (x+2) mod 5: x+1 then x+2 (by residue), with the GMP integers 2 and 1
    {
      const M<unsigned short> m5 = modulus<unsigned short>(5);
      t_idpolintmod_switchcctx<M<unsigned short>> s5(m5, c);
      coef f = dense<unsigned short>(&x, {2, 5, 4, 1}, m5);
      t_idcommon *fa = nullptr, *mu = nullptr;
      coef_rec(f).factorize(s5.getcctx(), &f, fa, mu);
      auto* tf = dynamic_cast<t_tableau*>(fa);
      auto* tm = dynamic_cast<t_tableau*>(mu);
      CHILD_EXPECT(!zlk_errorflag() && tf && tm && tf->getSize() == 2 && tm->getSize() == 2, "two arrays of 2");
      const std::vector<long> want[2] = {{1, 1}, {2, 1}};
      const int mult[2] = {2, 1};
      for (int k = 0; k < 2; ++k) {
        auto* fk = dynamic_cast<t_idcoef*>(tf->getid(k));
        auto* mk = dynamic_cast<t_constante*>(tm->getid(k));
        CHILD_EXPECT(fk && lib(s5.getcctx(), fk->getcoef(), m5) == lib(want[k], m5), "the factors in order");
        CHILD_EXPECT(mk && mk->getcoef().flag == BH_INTMP && coef_rec(mk->getcoef()).coef2ll(&mk->getcoef()) == mult[k],
                     "the multiplicities, GMP integers");
      }
      fa->Vdelete(), mu->Vdelete();
      annulcoef(&f);
    }
    exit(0);
  });
}

// ---- random operands of every width against the modular library ----
template <class T>
void against_library(t_cctx* ctx, T p, std::mt19937_64& rng, uint64_t seed) {
  const M<T> m = modulus<T>(p);
  t_idpolintmod_switchcctx<M<T>> scope(m, ctx);
  t_cctx* c = scope.getcctx();
  c->setMode(ZLK_MODE_POLPV);
  t_variable x("x");
  auto poly = [&](int deg) {
    std::vector<long> v((size_t)deg + 1);
    for (auto& e : v) e = (long)(rng() % p);
    if (v.back() == 0) v.back() = 1;
    // a low end of zeros now and then: a range that does not start at 0
    if (deg > 1 && rng() % 3 == 0) v[0] = 0;
    return v;
  };
  const std::string where = " (p = " + std::to_string(p) + ", seed " + std::to_string(seed) + ")";
  for (int round = 0; round < 60; ++round) {
    const std::vector<long> fa = poly(1 + (int)(rng() % 12)), fb = poly(1 + (int)(rng() % 12));
    const std::vector<long> fc = poly((int)(rng() % 4));
    coef a = dense<T>(&x, fa, m), b = dense<T>(&x, fb, m), k = dense<T>(&x, fc, m);
    const U<T> A = lib(fa, m), B = lib(fb, m), C = lib(fc, m);
    coef s = coef_rec(a).add[coef_col(b)](c, &a, 1, &b, 1, 0);
    CHILD_EXPECT(lib(c, s, m) == A + B, ("a + b" + where).c_str());
    coef pr = coef_rec(a).mulnotr[coef_col(b)](c, &a, 1, &b, 1, 0);
    CHILD_EXPECT(lib(c, pr, m) == A * B, ("a * b" + where).c_str());
    // dest += a*b with dest = k
    coef dst = copycoef(k);
    zlk_fmacoef_par(c, &dst, a, 1, b, 1, 0);
    CHILD_EXPECT(lib(c, dst, m) == C + A * B, ("k + a*b" + where).c_str());
    // gcd and extended gcd of a*k and b*k: k divides both
    coef ak = coef_rec(a).mulnotr[coef_col(k)](c, &a, 1, &k, 1, 0);
    coef bk = coef_rec(b).mulnotr[coef_col(k)](c, &b, 1, &k, 1, 0);
    if (ak.flag == t_polrdintmod<T>::kind && bk.flag == t_polrdintmod<T>::kind) {
      U<T> G = (A * C).gcd(B * C);
      if (G.getdegree() == 0) G = lib({1}, m);
      coef g = gcd(c, ak, bk);
      CHILD_EXPECT(lib(c, g, m) == G, ("gcd(a k, b k)" + where).c_str());
      annulcoef(&g);
      coef u, v;
      gcdext(c, ak, bk, g, u, v);
      CHILD_EXPECT(lib(c, g, m) == G, ("gcdext: g" + where).c_str());
      CHILD_EXPECT(lib(c, u, m) * (A * C) + lib(c, v, m) * (B * C) == G, ("gcdext: g = u a + v b" + where).c_str());
      annulcoef(&g), annulcoef(&u), annulcoef(&v);
    }
    CHILD_EXPECT(!zlk_errorflag(), ("no error" + where).c_str());
    for (coef* e : {&a, &b, &k, &s, &pr, &dst, &ak, &bk}) annulcoef(e);
  }
}

TEST(PolrdIntModDeathTest, RandomOperandsAgainstTheModularLibrary) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    clear_errors();
    for (uint64_t seed : {(uint64_t)20261230, (uint64_t)std::random_device{}()}) {
      std::mt19937_64 rng(seed);
      against_library<unsigned char>(ctx, 113, rng, seed);
      against_library<unsigned short>(ctx, 7, rng, seed);
      against_library<unsigned short>(ctx, 32749, rng, seed);
      against_library<unsigned int>(ctx, 1073741789, rng, seed);
    }
    exit(0);
  });
}

}  // namespace
