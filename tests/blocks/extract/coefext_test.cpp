// Extraction by exponents: every representation gives what the list of terms
// says (the terms whose listed exponents equal the requested powers, those
// variables removed), the block kernel's six instances agree with that list
// on random blocks, and the list is as its caller built it afterwards.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include "blocks/core/coefextract.h"
#include "blocks/cells/hcoef_cherchecoef.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/powers/powers.h"
#include "blocks/extract/coefext_testing.h"

namespace {

// Sparse and dense trees (negative degrees included), the same tree in blocks
// over x, y, z: each search gives the expected monomials and leaves every
// marker at 0.
TEST_F(CoefExt, EveryRepresentationGivesTheMatchingTerms) {
  std::mt19937 rng(60);
  for (int round = 0; round < 60; ++round) {
    const bool negative = round % 2;
    t_monos m = random_monos(rng, negative ? -1 : 0, 2, 12);
    if (!negative) m = without_w(m);  // blocks hold numbers: no w under x, y, z
    coef sparse = make(m);
    coef dense = zlk_iszero(sparse) ? coef_zero() : polplein_todense(sparse);
    coef blocks = coef_zero();
    if (!negative) {
      blocks = copycoef(dense);
      if (!zlk_iszero(blocks)) changcoef_homog(&blocks, v, 3);
      ASSERT_EQ(zlk_errorflag(), 0);
    }
    for (int q = 0; q < 6; ++q) {
      auto req = random_request(rng, negative ? -1 : 0, 3);
      const t_monos want = expected(m, req);
      for (const coef* c : {&sparse, &dense, &blocks}) {
        if (c == &blocks && negative) continue;
        list_varval* l = request(req);
        coef r = cherchecoef_ext(ctx, c, l);
        EXPECT_TRUE(clean(l));
        EXPECT_EQ(zlk_errorflag(), 0);
        EXPECT_EQ(monos(r), want) << "kind " << (int)c->flag << " round " << round;
        annulcoef(&r);
        delete_listvarval(l);
      }
    }
    annulcoef(&sparse);
    annulcoef(&dense);
    annulcoef(&blocks);
  }
}

// A dense polynomial stored for degrees 2..5: power 2 is its first cell, 1 and
// 6 lie outside; power 0 of an absent variable is neutral, 1 gives zero.
TEST_F(CoefExt, DenseRangeAndAbsentVariables) {
  coef p;
  polplein_allocate(&p, 2, 5, v[0]);
  for (int d = 2; d <= 5; ++d) *coef2polp(p).getcoef(d) = dbl(d * 10);
  struct {
    std::vector<std::pair<int, int>> req;
    double want;
  } const rows[] = {{{{0, 2}}, 20}, {{{0, 5}}, 50}, {{{0, 1}}, 0}, {{{0, 6}}, 0}, {{{0, 3}, {3, 0}}, 30}, {{{0, 3}, {3, 1}}, 0}};
  for (const auto& row : rows) {
    list_varval* l = request(row.req);
    coef r = cherchecoef_ext(ctx, &p, l);
    EXPECT_EQ(dblof(r), row.want);
    EXPECT_TRUE(row.want != 0 || zlk_iszero(r));
    EXPECT_TRUE(clean(l));
    annulcoef(&r);
    delete_listvarval(l);
  }
  annulcoef(&p);
}

// Kinds the search cannot read report 516 naming coef_ext and the kind; the
// search gives zero and the caller goes on.
TEST_F(CoefExt, UnreadableKindsAreRefusedWithTheirName) {
  double element = 1.0;
  Hcoef block{&element, nullptr, 1, BH_UNUSED17, eBHTypeCompact_NO};
  Hterme serie{1, 1, &block};
  coef h = coef_zero();
  h.flag = BH_HOMOG;
  coef2type<Hpoly>(h) = Hpoly{v, &serie, 3};
  for (const coef* c : {&h}) {
    list_varval* l = request({{0, 1}});
    coef r = coef_test_dbl(1);
    EXPECT_TRUE(raises(516, [&] { r = cherchecoef_ext(ctx, c, l); }));
    EXPECT_NE(last_error_text().find("coef_ext"), std::string::npos);
    EXPECT_TRUE(zlk_iszero(r));
    EXPECT_TRUE(clean(l));
    delete_listvarval(l);
    zlk_seterrorflag(0);
  }
}

// ---- the block kernel on its own ----

typedef coef (*t_kernel)(Hcoef const*, int, list_varval**, t_variable**, t_homogtabexp_base const*);

// Random blocks of degree 5 over x, y, z, held dense, with 16-bit and with
// 32-bit positions, searched with 8-bit and 16-bit tables: all six instances
// give the monomials of the stored elements that match.
TEST_F(CoefExt, BlockKernelInstancesAgreeWithTheElements) {
  const int n = 3, d = 5;
  auto monomials = homog_test_monomials(n, d);
  const int count = (int)monomials.size();
  auto t8 = table<uint8_t>(n, d);
  auto t16 = table<uint16_t>(n, d);
  t_coef_vtable r{};
  hcoef_cherchecoef_ext_cells<double*>(r);
  std::mt19937 rng(103);
  for (int round = 0; round < 30; ++round) {
    std::vector<double> dense(count);
    std::vector<uint16_t> pos16;
    std::vector<uint32_t> pos32;
    std::vector<double> packed;
    for (int i = 0; i < count; ++i) {
      dense[i] = rng() % 3 ? 0.0 : (double)(int)(rng() % 7) - 3.0;
      if (dense[i] != 0 || rng() % 5 == 0) pos16.push_back((uint16_t)i), pos32.push_back(i), packed.push_back(dense[i]);
    }
    t_monos m;
    for (int i = 0; i < count; ++i)
      if (dense[i] != 0) m[{(int)monomials[i][0], (int)monomials[i][1], (int)monomials[i][2], 0}] = dense[i];
    const Hcoef blocks[3] = {{dense.data(), nullptr, count, BH_DBL, eBHTypeCompact_NO},
                             {packed.data(), pos16.data(), (int)packed.size(), BH_DBL, eBHTypeCompact_SHORTINDICE},
                             {packed.data(), pos32.data(), (int)packed.size(), BH_DBL, eBHTypeCompact_INDICE}};
    std::vector<std::pair<int, int>> req;
    for (int j = 0; j < n; ++j)
      if (rng() % 2) req.push_back({j, (int)(rng() % 8) - 1});
    const t_monos want = expected(m, req);
    list_varval* l = request(req);
    list_varval* cells[3] = {};
    for (list_varval* c = l; c; c = c->next) cells[index(c->variable)] = c;
    for (int c = 0; c < 3; ++c)
      for (int w : {1, 2}) {
        const t_homogtabexp_base* t = w == 1 ? (const t_homogtabexp_base*)t8.get() : t16.get();
        coef res = r.Hcoef_cherchecoef_ext[c][w](&blocks[c], n, cells, v, t);
        EXPECT_EQ(monos(res), want) << "compaction " << c << " width " << w << " round " << round;
        annulcoef(&res);
      }
    delete_listvarval(l);
  }
}

// Positions above 32767 in a 16-bit position array are read unsigned.
TEST_F(CoefExt, ShortPositionsAboveHalfTheRange) {
  const int n = 4, d = 60;
  auto monomials = homog_test_monomials(n, d);
  ASSERT_GT(monomials.size(), 39000u);
  auto t8 = table<uint8_t>(n, d);
  t_coef_vtable r{};
  hcoef_cherchecoef_ext_cells<double*>(r);
  std::vector<uint16_t> pos{5, 32768, 39000};
  std::vector<double> elements{1, 2, 3};
  const Hcoef b{elements.data(), pos.data(), 3, BH_DBL, eBHTypeCompact_SHORTINDICE};
  for (int k = 0; k < 3; ++k) {
    const auto& e = monomials[pos[k]];
    std::vector<std::pair<int, int>> req;
    for (int j = 0; j < n; ++j) req.push_back({j, (int)e[j]});
    list_varval* l = request(req);
    list_varval* cells[4] = {l, l->next, l->next->next, l->next->next->next};
    coef res = r.Hcoef_cherchecoef_ext[1][1](&b, n, cells, v, t8.get());
    EXPECT_EQ(dblof(res), elements[k]);
    annulcoef(&res);
    delete_listvarval(l);
  }
}


// ---- the linked search ----

TEST_F(CoefExtLinked, ProductsOfFactors) {
  const std::vector<int> x1{1, 0, 0, 0}, x2{2, 0, 0, 0}, none{0, 0, 0, 0};
  coef c = dbl(3), one_x = make({{none, 1}, {x1, 1}}), p = make({{x2, 3}, {x1, 5}});
  coef q = make({{{1, 2, 0, 0}, 1}, {x1, 2}});  // x*y^2 + 2x
  coef q2 = polplein_todense(q);
  struct {
    std::vector<std::pair<const coef*, int>> factors;
    std::vector<std::pair<int, int>> req;
    t_monos want;
  } const rows[] = {
      {{{&c, 1}}, {{0, 0}, {1, 0}}, {{none, 3}}},
      {{{&c, 1}}, {{0, 0}, {1, 1}}, {}},
      {{{&one_x, 3}}, {{0, 2}}, {{none, 3}}},
      {{{&one_x, 1}, {&one_x, 1}, {&one_x, 1}}, {{0, 2}}, {{none, 3}}},
      {{{&c, 0}, {&one_x, 1}}, {{0, 1}}, {{none, 1}}},
      {{{&p, 1}}, {{0, 2}}, {{none, 3}}},
      {{{&p, 1}}, {{0, 1}}, {{none, 5}}},
      {{{&p, 1}}, {{0, 3}}, {}},
      {{{&q, 1}}, {{0, 1}}, {{{0, 2, 0, 0}, 1}, {none, 2}}},
      {{{&q2, 1}}, {{0, 1}}, {{{0, 2, 0, 0}, 1}, {none, 2}}},
      {{{&p, 1}, {&one_x, 2}}, {{0, 3}}, {{none, 11}}},
  };
  for (const auto& row : rows) EXPECT_EQ(search(row.factors, row.req), row.want);
  for (coef* k : {&one_x, &p, &q, &q2}) annulcoef(k);
}

// z stands for S: z^2 with S = 1 + x gives 2 at x^1 (S pending: it depends on
// x); with S = 1 + y (raised at once) z gives 1 + y at x^0. The same through
// blocks over x, z.
TEST_F(CoefExtLinked, LinkedVariablesStandForTheirSeries) {
  const std::vector<int> none{0, 0, 0, 0};
  link(2, {{none, 1}, {{1, 0, 0, 0}, 1}});  // z = 1 + x
  link(3, {{none, 1}, {{0, 1, 0, 0}, 1}});  // w = 1 + y
  coef z2 = make({{{0, 0, 2, 0}, 1}});
  coef w1x = make({{{1, 0, 0, 1}, 1}});  // x*w
  EXPECT_EQ(search({{&z2, 1}}, {{0, 1}}), (t_monos{{none, 2}}));
  EXPECT_EQ(search({{&z2, 1}}, {{0, 2}}), (t_monos{{none, 1}}));
  EXPECT_EQ(search({{&w1x, 1}}, {{0, 1}}), (t_monos{{none, 1}, {{0, 1, 0, 0}, 1}}));
  // a requested linked variable is matched by its exponent
  EXPECT_EQ(search({{&z2, 1}}, {{2, 2}}), (t_monos{{none, 1}}));
  coef neg = make({{{0, 0, -1, 0}, 1}});
  EXPECT_TRUE(raises(397, [&] { EXPECT_EQ(search({{&neg, 1}}, {{0, 1}}), t_monos{}); }));
  EXPECT_NE(last_error_text().find("z"), std::string::npos);
  zlk_seterrorflag(0);
  for (coef* k : {&z2, &w1x, &neg}) annulcoef(k);
}

// Blocks over x, y, z with z linked: the linked search of the blocks gives
// what the linked search of the same series in recursive form gives.
TEST_F(CoefExtLinked, BlocksAgreeWithTheRecursiveForm) {
  const std::vector<int> none{0, 0, 0, 0};
  link(2, {{none, 1}, {{1, 0, 0, 0}, 1}});  // z = 1 + x
  std::mt19937 rng(104);
  for (int round = 0; round < 20; ++round) {
    const t_monos flat = without_w(random_monos(rng, 0, 2, 8));
    coef rec = make(flat);
    coef blocks = zlk_iszero(rec) ? coef_zero() : polplein_todense(rec);
    if (!zlk_iszero(blocks)) changcoef_homog(&blocks, v, 3);
    auto req = random_request(rng, 0, 3);
    EXPECT_EQ(search({{&blocks, 1}}, req), search({{&rec, 1}}, req)) << round;
    ASSERT_FALSE(zlk_errorflag());
    annulcoef(&rec);
    annulcoef(&blocks);
  }
}

TEST_F(CoefExtLinked, RefusedInputs) {
  list_varval* l = request({{0, 1}});
  testing::internal::CaptureStdout();
  coef r = cherchecoeflien_ext(nullptr, l);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cherchecoeflien_ext - entree avec un parametre NULL -erreur\n");
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_FALSE(zlk_errorflag());
  coef f = coef_zero();
  f.flag = BH_FOURIER;
  list_pcoefdeg head{&f, nullptr, 1};
  EXPECT_TRUE(raises(473, [&] { r = cherchecoeflien_ext(&head, l); }));
  EXPECT_NE(last_error_text().find("cf_cherchecoeflien_ext"), std::string::npos);
  EXPECT_TRUE(zlk_iszero(r));
  zlk_seterrorflag(0);
  delete_listvarval(l);
}

// Complex machine-rational elements with both parts non-zero are read as views
// of the block: the search neither leaks nor frees them (the sanitizer build
// checks both), and the element found is a copy the caller owns.
TEST_F(CoefExtLinked, ComplexRationalElementsAreReleased) {
  hcoef_test_tables();  // the kind-8 record
  const int n = 2, d = 1;
  auto t8 = table<uint8_t>(n, d);  // ranks: y, x
  t_coef_vtable r{};
  hcoef_cherchecoeflien_ext_cells(r);
  std::vector<zratovf> elements{{{1, 2}, {1, 3}}, {{3, 4}, {-1, 5}}};
  const Hcoef b{elements.data(), nullptr, 2, BH_ZRAT, eBHTypeCompact_NO};
  list_varval* l = request({{0, 1}});
  list_pcoefdeg head{nullptr, nullptr, 1};
  list_pcoefdeg* links[2] = {};
  int dep[2] = {};
  list_varval* req[2] = {l, nullptr};
  coef res = r.Hcoef_cherchecoeflien_ext[0][1](&b, n, v, &head, links, dep, req, l, t8.get());
  EXPECT_EQ(res.flag, BH_ZRAT);
  EXPECT_EQ(l->value[0], 1);
  annulcoef(&res);
  delete_listvarval(l);
}


// ---- expansion of linked series outside the block mode ----

class CoefExtExpanded : public CoefExtLinked {
 protected:
  // The series value with every z^e replaced by S^e, built by the front door.
  coef expand(const t_monos& m, const coef& S) {
    coef r = coef_zero();
    for (const auto& [key, val] : m) {
      std::vector<int> e = key;
      const int k = e[2];
      e[2] = 0;
      coef t = make({{e, val}});
      if (k) t = zlk_mulcoef(ctx, t, 0, exponentiation(copycoef(S), doublcoef(k)), 0);
      r = zlk_addcoef(ctx, r, 0, t, 0);
    }
    return r;
  }
  t_monos extract2(const coef& value, const std::vector<std::pair<int, int>>& req) {
    t_serie s(nullptr, copycoef(value), 1, 1);
    list_varval* l = request(req);
    coef r = cherchecoeflien_ext2(ctx, &s, l);
    t_monos out = monos(r);
    annulcoef(&r);
    delete_listvarval(l);
    return out;
  }
  t_monos extract(const coef& value, const std::vector<std::pair<int, int>>& req) {
    list_varval* l = request(req);
    coef r = cherchecoef_ext(ctx, &value, l);
    t_monos out = monos(r);
    annulcoef(&r);
    delete_listvarval(l);
    return out;
  }
};

// Random series in x, y, z, w with z linked to a random series in x, y: the
// expansion gives what the plain search of the series with z replaced by its
// series gives; a requested z is not expanded. Sparse and dense forms agree.
TEST_F(CoefExtExpanded, AgreesWithTheExplicitReplacement) {
  std::mt19937 rng(106);
  for (int round = 0; round < 25; ++round) {
    t_monos sm = random_monos(rng, 0, 1, 4);
    for (auto it = sm.begin(); it != sm.end();) it = (*it).first[2] || (*it).first[3] ? sm.erase(it) : std::next(it);
    link(2, sm);
    const coef& S = series.back()->getcoef();
    t_monos m = random_monos(rng, 0, 2, 6);
    coef value = make(m);
    coef dense = zlk_iszero(value) ? coef_zero() : polplein_todense(value);
    coef expanded = expand(m, S);
    for (int q = 0; q < 4; ++q) {
      auto req = random_request(rng, 0, 3);
      bool zreq = false;
      for (auto [i, p] : req) zreq |= i == 2;
      const t_monos want = zreq ? extract(value, req) : extract(expanded, req);
      EXPECT_EQ(extract2(value, req), want) << round;
      EXPECT_EQ(extract2(dense, req), want) << round;
      ASSERT_FALSE(zlk_errorflag());
    }
    annulcoef(&value);
    annulcoef(&dense);
    annulcoef(&expanded);
    v[2]->setlink(nullptr);
    series.back()->setlinkvar(nullptr);
  }
}

// A linked series that is a number a: z^e gives a^e; zero: positive powers
// vanish; one holding another linked variable: that one stays.
TEST_F(CoefExtExpanded, NumbersZeroAndNestedLinks) {
  const std::vector<int> none{0, 0, 0, 0};
  coef s = make({{{1, 0, 3, 0}, 1}, {{1, 0, 0, 0}, 5}});  // x*z^3 + 5x
  link(2, {{none, 2}});
  EXPECT_EQ(extract2(s, {{0, 1}}), (t_monos{{none, 13}}));
  v[2]->setlink(nullptr);
  link(2, {});
  EXPECT_EQ(extract2(s, {{0, 1}}), (t_monos{{none, 5}}));
  v[2]->setlink(nullptr);
  link(3, {{{0, 1, 0, 0}, 1}});                        // w = y
  link(2, {{{1, 0, 0, 0}, 1}, {{0, 0, 0, 1}, 1}});     // z = x + w
  EXPECT_EQ(extract2(s, {{0, 4}}), (t_monos{{none, 1}}));
  EXPECT_EQ(extract2(s, {{0, 2}}), (t_monos{{{0, 0, 0, 2}, 3}}));
  annulcoef(&s);
}

// A negative power of a linked variable is refused with 397 naming it.
TEST_F(CoefExtExpanded, NegativeLinkedPowersAreRefused) {
  link(2, {{{1, 0, 0, 0}, 1}});
  coef s = make({{{0, 1, -1, 0}, 1}});
  t_monos r;
  EXPECT_TRUE(raises(397, [&] { r = extract2(s, {{0, 1}}); }));
  EXPECT_NE(last_error_text().find("z"), std::string::npos);
  EXPECT_TRUE(r.empty());
  zlk_seterrorflag(0);
  annulcoef(&s);
}

}  // namespace
