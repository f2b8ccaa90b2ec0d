// d'Alembert arithmetic: sums, products, fused products and products by
// numbers of random series of random classes against the same computation on
// their monomials; the class rules and their errors; the address sets and
// their tables built once, beside the homogeneous ones. Block division: by
// numbers, exact and Euclidean divisions of random series checked by their
// products.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#include "blocks/dalembert/hdal_arith.h"
#include "blocks/forms/hcoef_openmath.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/homog/hconj.h"
#include "blocks/homog/hdiv.h"
#include "scscp/om_capture.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "blocks/core/hmul.h"
#include "numbers/mp/mp.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/hdal_testing.h"
#include "runtime/capture.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/registers/hcoef_cplxregister.h"

namespace {

using t_terms = std::map<std::vector<unsigned>, double>;

class HdalArith : public HdalState {
 protected:
  void SetUp() override {
    HdalState::SetUp();
    HDALinit(4, 8);
    declare({v[0], v[1], v[2], v[3]});
    couple* par = list({v[0]});
    HDALparitevar(par);
    efface_liste_t_couple(par);
    ASSERT_FALSE(zlk_errorflag());
  }
  t_cctx* ctx() { return &st->tc.ctx; }

  // A random series of the class (a, p) with degrees up to dmax and small
  // integer values; empty when the class has no monomial there.
  t_terms random_class(std::mt19937& rng, int a, int p, int dmax) {
    t_terms m;
    const std::vector<int> flags = {1, 0, 0, 0};
    for (int d = 0; d <= dmax; ++d)
      for (const auto& e : homog_test_monomials(4, d)) {
        int ea, ep;
        classof(e, flags, ea, ep);
        if (ea == a && ep == p && rng() % 3 == 0) {
          const int x = (int)(rng() % 9) - 4;
          m[e] = x ? x : 5;
        }
      }
    return m;
  }
  // The kind-6 value of m (its class is that of its monomials).
  coef dal(const t_terms& m) {
    coef c = blocks(m);
    homog2HDAL(ctx(), &c);
    EXPECT_EQ(c.flag, BH_HDAL);
    return c;
  }
  t_terms back(const coef& c) {
    if (zlk_iszero(c)) return {};
    EXPECT_EQ(c.flag, BH_HDAL);
    coef r = HDAL2cr(coef2type<HDALcoef>(c));
    t_terms t = terms(r);
    annulcoef(&r);
    return t;
  }
  static t_terms product(const t_terms& x, const t_terms& y) {
    t_terms r;
    for (auto& [e, a] : x)
      for (auto& [f, b] : y) {
        std::vector<unsigned> g(e.size());
        for (size_t k = 0; k < e.size(); ++k) g[k] = e[k] + f[k];
        r[g] += a * b;
      }
    return clean(r);
  }
  static t_terms sum(t_terms x, const t_terms& y, double s = 1) {
    for (auto& [e, b] : y) x[e] += s * b;
    return clean(x);
  }
  static t_terms clean(t_terms r) {
    for (auto it = r.begin(); it != r.end();) it = it->second == 0 ? r.erase(it) : std::next(it);
    return r;
  }
  const HDALcoef& h(const coef& c) { return coef2type<HDALcoef>(c); }
};

// Random pairs of classes: every result holds the monomials the same
// computation on the operands' monomials gives, in the class the rules give.
TEST_F(HdalArith, RandomSeriesAgainstTheirMonomials) {
  std::mt19937 rng(11);
  int tried = 0;
  for (int round = 0; round < 40 && tried < 12; ++round) {
    const int a1 = (int)(rng() % 5) - 2, p1 = (int)(rng() % 2), a2 = (int)(rng() % 5) - 2, p2 = (int)(rng() % 2);
    const t_terms x = random_class(rng, a1, p1, 4), y = random_class(rng, a2, p2, 4),
                  x2 = random_class(rng, a1, p1, 4);
    if (x.empty() || y.empty() || x2.empty()) continue;
    ++tried;
    const std::string where = std::to_string(a1) + "," + std::to_string(p1) + " x " + std::to_string(a2) + "," +
                              std::to_string(p2);
    coef A = dal(x), B = dal(y), A2 = dal(x2);

    coef P = Hcoef_mulnotr_hdal_hdal(ctx(), &A, 1, &B, 1, 0);
    ASSERT_FALSE(zlk_errorflag()) << where;
    EXPECT_EQ(back(P), product(x, y)) << where;
    if (!zlk_iszero(P)) {
      EXPECT_EQ(h(P).altsum, a1 + a2) << where;
      EXPECT_EQ(h(P).parity, p1 ^ p2) << where;
    }

    coef S = HDALadd2bloc(ctx(), &A, 1, &A2, 1, 0);
    ASSERT_FALSE(zlk_errorflag()) << where;
    EXPECT_EQ(back(S), sum(x, x2)) << where;

    // D += A·B into the product's class: 2·A·B
    if (!zlk_iszero(P)) {
      coef D = copycoef(P);
      Hcoef_fmaccnotr_hdal_hdal_hdal(ctx(), &D, A, 1, B, 1, 0);
      ASSERT_FALSE(zlk_errorflag()) << where;
      EXPECT_EQ(back(D), sum(product(x, y), product(x, y))) << where;
      annulcoef(&D);
    }

    coef three = coef_test_dbl(3.0);
    coef T = Hcoef_mulnotr_cst_hdal(ctx(), &three, 1, &A, 1, 0);
    EXPECT_EQ(back(T), sum({}, x, 3.0)) << where;
    if (a1 == 0 && p1 == 0) {
      coef U = Hcoef_add_hdal_cst(ctx(), &A, 1, &three, 1, 0);
      ASSERT_FALSE(zlk_errorflag()) << where;
      EXPECT_EQ(back(U), sum(x, {{{0, 0, 0, 0}, 3.0}})) << where;
      annulcoef(&U);
    }
    for (coef* c : {&A, &B, &A2, &P, &S, &T}) annulcoef(c);
  }
  EXPECT_GE(tried, 12);
}

// The class rules: equal classes to add, (0, 0) alone takes a number, the
// classes of a product combine, a fused destination must be in the product's
// class, kinds 5 and 6 never multiply. A refused operation leaves zero and the
// kept operands whole.
TEST_F(HdalArith, ClassRules) {
  const t_terms one = {{{1, 0, 0, 0}, 1.0}};  // z1: altsum -1, parity 1
  const t_terms pair = {{{0, 1, 0, 0}, 2.0}};  // z1b: altsum 1, parity 0
  const t_terms w2 = {{{0, 0, 0, 2}, 1.0}};    // z2b^2: altsum 2, parity 0
  const t_terms w3 = {{{0, 0, 3, 0}, 1.0}};    // z2^3: altsum -3, parity 0
  const t_terms z2 = {{{2, 0, 0, 0}, 1.0}};    // z1^2: altsum -2, parity 0
  coef a = dal(one), b = dal(pair), c2 = dal(w2), c3 = dal(w3), d = dal(z2);
  coef r = coef_zero();

  EXPECT_TRUE(raises(445, [&] { r = HDALadd2bloc(ctx(), &a, 1, &b, 1, 0); }));  // parities differ
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_TRUE(raises(445, [&] { r = HDALadd2bloc(ctx(), &c2, 1, &d, 1, 0); }));  // altsums differ
  EXPECT_TRUE(zlk_iszero(r));
  coef two = coef_test_dbl(2.0);
  EXPECT_TRUE(raises(448, [&] { r = Hcoef_add_cst_hdal(ctx(), &two, 1, &b, 1, 0); }));
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_EQ(back(b), pair);

  r = Hcoef_mulnotr_hdal_hdal(ctx(), &a, 1, &a, 1, 0);
  EXPECT_EQ(h(r).parity, 0);
  EXPECT_EQ(h(r).altsum, -2);
  annulcoef(&r);
  r = Hcoef_mulnotr_hdal_hdal(ctx(), &c2, 1, &c3, 1, 0);
  EXPECT_EQ(h(r).altsum, -1);
  EXPECT_EQ(back(r), product(w2, w3));
  annulcoef(&r);

  // a destination of the class of z1b^2 cannot take z1·z1b
  coef D = Hcoef_mulnotr_hdal_hdal(ctx(), &b, 1, &b, 1, 0);
  EXPECT_TRUE(raises(445, [&] { Hcoef_fmaccnotr_hdal_hdal_hdal(ctx(), &D, a, 1, b, 1, 0); }));
  EXPECT_TRUE(zlk_iszero(D));

  coef homog = blocks(one);
  for (int order = 0; order < 2; ++order) {
    EXPECT_TRUE(raises(471, [&] {
      r = order ? Hcoef_mulnotr_homog_hdal(ctx(), &a, 1, &homog, 1, 0)
                : Hcoef_mulnotr_homog_hdal(ctx(), &homog, 1, &a, 1, 0);
    }));
    EXPECT_TRUE(zlk_iszero(r));
  }
  // a kind-5 addend joins the sum when its monomials are in the class
  r = Hcoef_add_homog_hdal(ctx(), &homog, 1, &a, 1, 0);
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(back(r), sum(one, one));
  annulcoef(&r);
  EXPECT_EQ(back(a), one);
  for (coef* x : {&a, &b, &c2, &c3, &d, &homog}) annulcoef(x);
}

// A pair of classes asked the other way round finds the same set, exchanged;
// a pair of one class with itself is found as it was made, never exchanged:
// its rows stay the first operand's blocks from one product to the next.
TEST_F(HdalArith, AddressSetsOfAPairOfClasses) {
  const t_hdalhandle first = HDALgetmuladr(-1, 1, 1, 0);
  EXPECT_EQ(first.swap, 0);
  const t_hdalhandle second = HDALgetmuladr(1, 0, -1, 1);
  EXPECT_EQ(second.set, first.set);
  EXPECT_EQ(second.swap, 1);
  const t_hdalhandle self = HDALgetmuladr(2, 0, 2, 0);
  EXPECT_NE(self.set, first.set);
  const t_hdalhandle again = HDALgetmuladr(2, 0, 2, 0);
  EXPECT_EQ(again.set, self.set);
  EXPECT_EQ(again.swap, 0);
}

// Threads asking together for one new address table get one table, built once
// (one message 112); a homogeneous product table and a d'Alembert one whose
// lock keys would be equal are both built when asked for together.
TEST_F(HdalArith, AddressTablesBuiltOnceBesideHomogeneousOnes) {
  ctx()->setInfoDisplay(true);
  FILE* warn = tmpfile();
  FILE* old = zlk_getstdwarn();
  zlk_setstdwarn(warn);
  t_hdalhandle hd = HDALgetmuladr(0, 0, 2, 0);
  std::vector<HMulTable*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k)
    threads.emplace_back([&, k] {
      t_cctx::setLocalCctx(ctx());
      int swap = 0;
      got[k] = HDALgettabmul(2, 4, &hd, &swap);
    });
  for (auto& th : threads) th.join();
  threads.clear();
  ASSERT_NE(got[0], nullptr);
  for (auto* t : got) EXPECT_EQ(t, got[0]);
  // rows: the class (0, 0) of degree 2; columns: (2, 0) of degree 4
  EXPECT_EQ(got[0]->nrows, HDALsize(2, 0, 0));
  EXPECT_EQ(got[0]->ncols, HDALsize(4, 2, 0));

  // keys (0, 0) on both sides: degree 0 of the class (0, 0) times itself
  for (int round = 0; round < 4; ++round) {
    HDALinit(4, 8);
    declare({v[0], v[1], v[2], v[3]});
    t_hdalhandle h0 = HDALgetmuladr(0, 0, 0, 0);
    HMulTable* tabs[2] = {nullptr, nullptr};
    threads.emplace_back([&] {
      t_cctx::setLocalCctx(ctx());
      int swap = 0;
      tabs[0] = HDALgettabmul(0, 0, &h0, &swap);
    });
    threads.emplace_back([&] {
      t_cctx::setLocalCctx(ctx());
      int swap = 0;
      tabs[1] = g_homoginfo.Hgettabmul(0, 0, swap);
    });
    for (auto& th : threads) th.join();
    threads.clear();
    for (HMulTable* t : tabs) {
      ASSERT_NE(t, nullptr) << round;
      EXPECT_NE(HMulTable_cache(t), nullptr) << round;
      EXPECT_EQ(t->nrows, 1u);
    }
  }
  zlk_setstdwarn(old);
  ctx()->setInfoDisplay(false);
  rewind(warn);
  std::string text;
  for (int ch; (ch = fgetc(warn)) != EOF;) text += (char)ch;
  fclose(warn);
  size_t count = 0;
  for (const char* m : {"degrees 2 and 4, alternating sum 2", "degrés 2 et 4, de somme alternée 2"})
    for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) ++count;
  EXPECT_EQ(count, 1u) << text;
}

// The address tables read from the index of the product class's monomials
// hold the entries the search finds, for every pair of classes and degrees of
// declarations of one, two and three conjugate pairs, with and without parity
// variables.
TEST_F(HdalArith, AddressTablesIndexedAsSearched) {
  std::vector<std::unique_ptr<t_variable>> more;
  for (const char* n : {"z3", "z3b"}) more.emplace_back(new t_variable(n));
  more[0]->setconj(more[1].get()), more[1]->setconj(more[0].get());
  struct t_decl {
    std::vector<t_variable*> vars;
    std::vector<t_variable*> parity;
    int degree;
  };
  const t_decl decls[] = {
      {{v[0], v[1]}, {}, 10},
      {{v[0], v[1], v[2], v[3]}, {v[0]}, 8},
      {{v[0], v[1], v[2], v[3]}, {}, 8},
      {{v[0], v[1], v[2], v[3], more[0].get(), more[1].get()}, {v[2], more[1].get()}, 6},
  };
  // every entry of every table of the declaration, in one list
  auto entries = [&](const t_decl& d, bool index) {
    g_zlk_hdal_tabindex = index;
    // a declaration of other sizes starts from nothing
    HDALexit(ctx());
    g_homoginfo.clear(ctx());
    HDALinit((int)d.vars.size(), d.degree);
    declare(d.vars);
    couple* par = list(d.parity);
    HDALparitevar(par);
    efface_liste_t_couple(par);
    std::vector<uint32_t> out;
    for (int a1 = -2; a1 <= 2; ++a1)
      for (int a2 = -2; a2 <= 2; ++a2)
        for (int p = 0; p < 4; ++p) {
          t_hdalhandle h = HDALgetmuladr(a1, p & 1, a2, p >> 1);
          for (int d1 = 0; d1 <= d.degree; ++d1)
            for (int d2 = 0; d1 + d2 <= d.degree; ++d2) {
              if (!HDALsize(d1, a1, p & 1) || !HDALsize(d2, a2, p >> 1)) continue;
              int swap = 0;
              const HMulTable* t = HDALgettabmul(d1, d2, &h, &swap);
              EXPECT_NE(t, nullptr);
              if (!t || !t->rows) continue;
              out.push_back((uint32_t)t->nrows);
              for (uint64_t r = 0; r < t->nrows; ++r)
                for (uint64_t c = 0; c < t->ncols; ++c)
                  out.push_back(t->width ? static_cast<uint32_t**>((void*)t->rows)[r][c]
                                         : static_cast<uint16_t**>((void*)t->rows)[r][c]);
            }
        }
    g_zlk_hdal_tabindex = true;
    return out;
  };
  for (const t_decl& d : decls) {
    const std::vector<uint32_t> searched = entries(d, false), indexed = entries(d, true);
    EXPECT_FALSE(zlk_errorflag());
    EXPECT_GT(searched.size(), 100u) << d.vars.size();
    EXPECT_EQ(indexed, searched) << d.vars.size() << " variables";
  }
  HDALexit(ctx());
  g_homoginfo.clear(ctx());
}

// The block kinds' cells in the table, as the start-up fills them: the
// divisions reach products and sums through it.
class BlockDivision : public HdalArith {
 protected:
  void SetUp() override {
    static bool done = [] {
#if defined(ZELK_ASAN)
      __lsan::ScopedDisabler keep;  // the mode it registers lives as long as the process
#endif
      // the table's defaults first: they would wipe the block rows
      poly_test_tables();
      polp_test_tables();
      coefhomog_vtable_init();
      coefhdal_vtable_init();
      return true;
    }();
    (void)done;
    HdalArith::SetUp();
    ctx()->setMode(ZLK_MODE_POLH);
  }
  // The monomials of a kind-5 value or of a number.
  t_terms back5(const coef& c) {
    if (zlk_iszero(c)) return {};
    if (c.flag != BH_HOMOG) return {{{0, 0, 0, 0}, coef_test_getdbl(c)}};
    coef r = homogenetocr(c);
    t_terms t = terms(r);
    annulcoef(&r);
    return t;
  }
  // A random series of the given degrees whose values are small powers of two
  // (every quotient of them is exact in doubles).
  t_terms random_series(std::mt19937& rng, int dmin, int dmax) {
    static const double values[] = {1, -1, 2, -2, 4, 0.5};
    t_terms m;
    for (int d = dmin; d <= dmax; ++d)
      for (const auto& e : homog_test_monomials(4, d))
        if (rng() % 3 == 0) m[e] = values[rng() % 6];
    if (m.empty()) m[homog_test_monomials(4, dmin)[0]] = 1;
    return m;
  }
};

// P·Q divided exactly by Q is P; the dividend becomes the quotient and the
// divisor is left whole.
TEST_F(BlockDivision, ExactDivisionGivesTheFactorBack) {
  std::mt19937 rng(5);
  std::vector<std::pair<t_terms, t_terms>> cases = {
      // (x + y)(x - y) / (x - y)
      {{{{1, 0, 0, 0}, 1.0}, {{0, 1, 0, 0}, 1.0}}, {{{1, 0, 0, 0}, 1.0}, {{0, 1, 0, 0}, -1.0}}}};
  for (int k = 0; k < 6; ++k) cases.push_back({random_series(rng, 0, 2), random_series(rng, 1, 2)});
  for (const auto& [p, q] : cases) {
    coef P = blocks(p), Q = blocks(q);
    coef R = Hcoef_mulnotr_homog_homog(ctx(), &P, 1, &Q, 1, 0);
    ASSERT_FALSE(zlk_errorflag());
    Hcoef_division_exact_homog(ctx(), &R, &Q);
    ASSERT_FALSE(zlk_errorflag());
    EXPECT_EQ(back5(R), p);
    EXPECT_EQ(back5(Q), q);
    for (coef* c : {&P, &Q, &R}) annulcoef(c);
  }
}

// A = q·B + r for random series; a divisor of higher degree in the first
// variable gives quotient zero and the dividend as remainder; leading
// coefficients that do not divide (x·y by x·z) end the division the same way.
// Both operands are left whole.
TEST_F(BlockDivision, EuclideanDivisionKeepsItsIdentity) {
  std::mt19937 rng(9);
  struct Case {
    t_terms a, b;
    bool zeroquotient;
  };
  std::vector<Case> cases = {
      {{{{1, 0, 0, 0}, 1.0}}, {{{2, 0, 0, 0}, 1.0}, {{0, 1, 0, 0}, 1.0}}, true},
      {{{{1, 1, 0, 0}, 1.0}}, {{{1, 0, 1, 0}, 1.0}}, true},
  };
  for (int k = 0; k < 6; ++k) cases.push_back({random_series(rng, 1, 3), random_series(rng, 1, 2), false});
  for (const auto& c : cases) {
    coef A = blocks(c.a), B = blocks(c.b);
    coef r = coef_zero();
    coef q = Hcoef_division_euclid_homog_homog(ctx(), &A, &B, &r);
    ASSERT_FALSE(zlk_errorflag());
    const t_terms tq = back5(q), tr = back5(r);
    EXPECT_EQ(sum(product(tq, c.b), tr), c.a);
    if (c.zeroquotient) {
      EXPECT_TRUE(tq.empty());
      EXPECT_EQ(tr, c.a);
    }
    EXPECT_EQ(back5(A), c.a);
    EXPECT_EQ(back5(B), c.b);
    for (coef* x : {&A, &B, &q, &r}) annulcoef(x);
  }
}

// A series of either block kind divided by 2 is its product by one half; the
// Euclidean division by a number leaves no remainder; a division by zero is
// error 302 with a zero quotient and the kept operand whole.
TEST_F(BlockDivision, ByNumbers) {
  const t_terms m = {{{1, 1, 0, 0}, 3.0}, {{1, 1, 1, 1}, -1.0}};
  for (int kind : {BH_HOMOG, BH_HDAL}) {
    coef s = kind == BH_HOMOG ? blocks(m) : dal(m);
    auto terms_of = [&](const coef& c) { return kind == BH_HOMOG ? back5(c) : back(c); };
    coef two = coef_test_dbl(2.0), half = coef_test_dbl(0.5);
    const t_coef_vtable& t = coef_kindrec(kind);
    coef q = t.division[BH_DBL](ctx(), &s, 1, &two, 1);
    coef p = t.mulnotr[BH_DBL](ctx(), &s, 1, &half, 1, 0);
    ASSERT_FALSE(zlk_errorflag()) << kind;
    EXPECT_EQ(q.flag, kind);
    EXPECT_EQ(terms_of(q), terms_of(p)) << kind;
    EXPECT_EQ(terms_of(q), sum({}, m, 0.5)) << kind;
    coef r = coef_test_dbl(7.0);
    coef e = t.division_euclid[BH_DBL](ctx(), &s, &two, &r);
    EXPECT_TRUE(zlk_iszero(r)) << kind;
    EXPECT_EQ(terms_of(e), terms_of(p)) << kind;
    coef zero = coef_zero();
    coef z = coef_zero();
    EXPECT_TRUE(raises(302, [&] { z = t.division[BH_DBL](ctx(), &s, 1, &(zero = coef_test_dbl(0.0)), 1); }))
        << kind;
    EXPECT_TRUE(zlk_iszero(z));
    EXPECT_EQ(terms_of(s), m);
    for (coef* x : {&s, &q, &p, &e}) annulcoef(x);
  }
}

// Both block kinds write the ring of their variables over Q, then one term
// per non-zero element: the element by its own kind, then its exponents.
TEST_F(BlockDivision, OpenMathDistributedPolynomials) {
  auto oms = [](const std::string& cd, const std::string& n) { return "<OMS cd=\"" + cd + "\" name=\"" + n + "\" />"; };
  auto omi = [](int k) { return "<OMI>" + std::to_string(k) + "</OMI>"; };
  auto oma = [](const std::string& x) { return "<OMA>" + x + "</OMA>"; };
  std::string ring = oms("polyd1", "poly_ring_d_named") + oms("fieldname1", "Q");
  for (const char* n : {"z1", "z1b", "z2", "z2b"}) ring += std::string("<OMV name=\"") + n + "\" />";
  auto dmp = [&](std::initializer_list<std::pair<const char*, std::vector<int>>> terms) {
    std::string sd = oms("polyd1", "SDMP");
    for (auto& [e, x] : terms) {
      std::string t = oms("polyd1", "term") + om_float(e);
      for (int k : x) t += omi(k);
      sd += oma(t);
    }
    return oma(oms("polyd1", "DMP") + oma(ring) + oma(sd));
  };
  const t_terms xy = {{{1, 1, 0, 0}, 2.0}};
  const t_terms two = {{{1, 1, 0, 0}, 2.0}, {{0, 0, 2, 0}, -1.0}, {{0, 0, 0, 0}, 0.5}};
  coef a = blocks(xy), b = blocks(two), c = dal(xy);
  struct {
    const char* what;
    const coef& c;
    std::string want;
  } cases[] = {
      {"2 z1 z1b", a, dmp({{"2", {1, 1, 0, 0}}})},
      {"blocks by degree", b, dmp({{"0.5", {0, 0, 0, 0}}, {"-1", {0, 0, 2, 0}}, {"2", {1, 1, 0, 0}}})},
      {"d'Alembert", c, dmp({{"2", {1, 1, 0, 0}}})},
  };
  for (const auto& k : cases) {
    t_omcapture cap;
    const int r = coef_rec(k.c).export_openmath(ctx(), &k.c, cap.handle(), false);
    EXPECT_EQ(cap.text(), k.want) << k.what;
    EXPECT_EQ(r, 1) << k.what;
  }
  // a stream that cannot be written gives 0
  SCSCP_stFileclient* stream = nullptr;
  EXPECT_EQ(coef_rec(a).export_openmath(ctx(), &a, &stream, false), 0);
  for (coef* x : {&a, &b, &c}) annulcoef(x);
}

// A homogeneous series renames its variables in place; a d'Alembert one,
// whose variables are the declared pairs, refuses (192) and keeps them.
TEST_F(BlockDivision, RenamingVariables) {
  t_variable u("u");
  couple* l = cree_couple_adr(v[1], nullptr, &u, nullptr, nullptr);
  coef a = blocks({{{1, 1, 0, 0}, 1.0}}), c = dal({{{1, 1, 0, 0}, 1.0}});
  coef_rec(a).substvar(ctx(), &a, l);
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(coef_hpoly(a).var[1], &u);
  EXPECT_EQ(coef_hpoly(a).var[0], v[0]);
  EXPECT_TRUE(raises(192, [&] { coef_rec(c).substvar(ctx(), &c, l); }));
  EXPECT_EQ(coef2type<HDALcoef>(c).var[1], v[1]);
  efface_liste_t_couple(l);
  for (coef* x : {&a, &c}) annulcoef(x);
}

// Conjugation exchanges the exponents of partners: z1^2 z1b becomes z1 z1b^2,
// the numbers conjugated (a complex one included). A partner outside the
// series' variables leaves no block form: the dense polynomial's conjugate,
// announced on the output.
TEST_F(BlockDivision, ConjugationExchangesPartners) {
  const t_terms m = {{{2, 1, 0, 0}, 3.0}, {{0, 0, 1, 0}, -1.0}, {{1, 0, 0, 2}, 2.0}};
  const t_terms want = {{{1, 2, 0, 0}, 3.0}, {{0, 0, 0, 1}, -1.0}, {{0, 1, 2, 0}, 2.0}};
  coef a = blocks(m);
  coef c = Hconjugue(ctx(), &a, 1);
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(back5(c), want);
  EXPECT_EQ(back5(a), m);
  annulcoef(&c);

  // (1 + 2i) z1: (1 - 2i) z1b, through the block cells of doubles and
  // complex doubles as their kinds register them
  hcoef_test_tables();
  t_hcoef_saved_records records{{BH_ZERO, BH_DBL, BH_ZDBL}};
  t_hcoef_test_cells storage;
  for (int k : {BH_DBL, BH_ZDBL}) {
    hcoef_elemkernels_numbercells(k);
    hcoef_cplxkernels_numbercells(k);
  }
  coef z = blocks({{{1, 0, 0, 0}, 1.0}});
  coef i2 = doublcomplcoef(1.0, 2.0);
  coef zc = Hcoef_mulnotr_homog_cst(ctx(), &z, 0, &i2, 0, 0);
  coef zcc = Hconjugue(ctx(), &zc, 0);
  ASSERT_EQ(zcc.flag, BH_HOMOG);
  const Hterme* s = coef_hpoly(zcc).serie;
  ASSERT_EQ(s->degmin, 1);
  int pos = 0;
  const std::vector<uint32_t> e = {0, 1, 0, 0};
  const int r = g_homoginfo.Hgettabexpb(1)->Vlocate(e.data(), pos, 4);
  coef x = Hextractcopy(&s->tab[0], r);
  ASSERT_EQ(x.flag, BH_ZDBL);
  EXPECT_EQ(coef2type<complexe>(x).re, 1.0);
  EXPECT_EQ(coef2type<complexe>(x).im, -2.0);
  annulcoef(&x);
  annulcoef(&zcc);

  t_variable w("w");
  v[3]->setconj(&w);
  coef d = coef_zero();
  const std::string said = capture_stdout([&] { d = Hconjugue(ctx(), &a, 1); });
  v[3]->setconj(v[2]);
  EXPECT_EQ(said, "La serie homogene a ete convertie en polynome plein.\n");
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(d.flag, BH_POLP);
  annulcoef(&d);
  annulcoef(&a);
}


// Entries whose work comes with the evaluators answer with a numbered error
// for both block kinds: the fast point evaluation without its block evaluator,
// the compiled evaluator's passes; the least common multiple of denominators
// walks the blocks, and double elements have no denominators to fold.
TEST_F(BlockDivision, EntriesWithoutTheirKernelsAreRunTimeErrors) {
  hcoef_test_tables();  // the GMP integer of the accumulator
  coef a = blocks({{{1, 1, 0, 0}, 2.0}}), c = dal({{{1, 1, 0, 0}, 2.0}});
  for (coef* x : {&a, &c}) {
    const t_coef_vtable& r = coef_rec(*x);
    EXPECT_TRUE(raises(473, [&] { r.evalnum_coef2num(nullptr, x, nullptr); })) << (int)x->flag;
    EXPECT_TRUE(raises(516, [&] { EXPECT_FALSE(r.poleval_init(ctx(), x, nullptr, 0, nullptr)); })) << (int)x->flag;
    EXPECT_TRUE(raises(516, [&] { EXPECT_FALSE(r.poleval_fill(ctx(), x, nullptr, 0, nullptr)); })) << (int)x->flag;
    coef lcm = intmp_int2coef(3);
    EXPECT_TRUE(raises(473, [&] { r.ppcm_denominateur(ctx(), &lcm, x); })) << (int)x->flag;
    EXPECT_EQ(mpz_get_si(intmpof(lcm)), 3);
    annulcoef(&lcm);
  }
  EXPECT_EQ(back5(a), (t_terms{{{1, 1, 0, 0}, 2.0}}));
  EXPECT_EQ(back(c), (t_terms{{{1, 1, 0, 0}, 2.0}}));
  for (coef* x : {&a, &c}) annulcoef(x);
}

// A d'Alembert conjugate exchanges the exponents of each pair and negates the
// alternating sum. z1 carries the parity and z1b does not: over z2, z2b alone
// the parity stays, over z1, z1b alone it becomes (altsum + parity) mod 2, and
// a class whose exchanged monomials differ in parity leaves the blocks for the
// dense form, announced.
TEST_F(BlockDivision, DalembertConjugateNegatesTheAlternatingSum) {
  auto exchanged = [](const t_terms& m) {
    t_terms r;
    for (auto& [e, x] : m) r[{e[1], e[0], e[3], e[2]}] = x;
    return r;
  };
  auto only = [](t_terms m, int pair) {
    for (auto it = m.begin(); it != m.end();) it = it->first[2 - 2 * pair] + it->first[3 - 2 * pair] ? m.erase(it) : std::next(it);
    return m;
  };
  std::mt19937 rng(124);
  int tried = 0;
  for (int round = 0; round < 60 && tried < 10; ++round) {
    const int a = (int)(rng() % 7) - 3, p = (int)(rng() % 2), pair = (int)(rng() % 2);
    const t_terms m = only(random_class(rng, a, p, 5), pair);
    if (m.empty()) continue;
    ++tried;
    SCOPED_TRACE(std::to_string(a) + "," + std::to_string(p) + " pair " + std::to_string(pair));
    coef A = dal(m);
    coef C = HDALconjugue(ctx(), &A, 1);
    ASSERT_FALSE(zlk_errorflag());
    ASSERT_EQ(C.flag, BH_HDAL);
    EXPECT_EQ(h(C).altsum, -a);
    EXPECT_EQ(h(C).parity, pair == 0 ? (a + p) & 1 : p);
    EXPECT_EQ(back(C), exchanged(m));
    EXPECT_EQ(back(A), m);  // kept
    coef R = HDAL_real_coef(ctx(), &C, 0);
    ASSERT_FALSE(zlk_errorflag());
    // (c + conj c)/2, of the class when the alternating sum is 0, else out
    // of the d'Alembert blocks
    t_terms half = sum(m, exchanged(m));
    for (auto& [e, x] : half) x /= 2;
    if (a == 0) {
      EXPECT_EQ(R.flag, BH_HDAL);
      EXPECT_EQ(back(R), half);
    } else {
      EXPECT_EQ(back5(R), half);
    }
    for (coef* x : {&A, &R}) annulcoef(x);
  }
  EXPECT_EQ(tried, 10);

  // z1 z2 and z1^3 z1b are of class (-2, 1); exchanged, their parities are 0 and 1
  coef A = dal({{{1, 0, 1, 0}, 2.0}, {{3, 1, 0, 0}, -1.0}});
  coef C = coef_zero();
  EXPECT_EQ(capture_stdout([&] { C = HDALconjugue(ctx(), &A, 0); }),
            "La serie d'Alembert a ete convertie en polynome plein.\n");
  ASSERT_FALSE(zlk_errorflag());
  // the dense conjugate, put in the representation mode (POLH: homogeneous blocks)
  EXPECT_EQ(back5(C), (t_terms{{{0, 1, 0, 1}, 2.0}, {{1, 3, 0, 0}, -1.0}}));
  annulcoef(&C);
}
}  // namespace
