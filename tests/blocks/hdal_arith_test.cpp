// d'Alembert arithmetic: sums, products, fused products and products by
// numbers of random series of random classes against the same computation on
// their monomials; the class rules and their errors; the address sets and
// their tables built once, beside the homogeneous ones.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "blocks/hdal_arith.h"
#include "blocks/hmul.h"
#include "blocks/htabmulcache.h"
#include "hdal_testing.h"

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
// a pair of one class with itself, once made, is found exchanged too.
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
  EXPECT_EQ(again.swap, 1);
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
  for (const char* m : {"degrees 2 and 4, alternating sum 2", "degres 2 et 4, de somme alternee 2"})
    for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) ++count;
  EXPECT_EQ(count, 1u) << text;
}

}  // namespace
