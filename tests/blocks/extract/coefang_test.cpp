// Angular extraction: with x and y registered as each other's conjugate, a
// request (x, k) keeps the monomials whose exponent of x minus that of y is k,
// (y, k) those where it is -k, and a variable without conjugate keeps the
// exponent k; the monomials keep all their powers. Every representation gives
// what the list of monomials says, and the requests are as their caller built
// them afterwards.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "blocks/core/coefextract.h"
#include "blocks/cells/hcoef_cherchecoef_ang.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "blocks/extract/coefext_testing.h"

namespace {

typedef std::vector<std::pair<int, int>> t_req;

class CoefAng : public CoefExtLinked {
 protected:
  void SetUp() override {
    CoefExtLinked::SetUp();
    v[0]->setconj(v[1]);
    v[1]->setconj(v[0]);
  }
  void TearDown() override {
    v[0]->setconj(nullptr);
    v[1]->setconj(nullptr);
    CoefExtLinked::TearDown();
  }
  static int conj(int i) { return i < 2 ? 1 - i : -1; }
  // The monomials whose multiples meet every request, all powers kept.
  static t_monos angular(const t_monos& m, const t_req& req) {
    t_monos out;
    for (const auto& [e, val] : m) {
      bool ok = true;
      for (auto [i, k] : req) ok = ok && e[i] - (conj(i) >= 0 ? e[conj(i)] : 0) == k;
      if (ok) out[e] = val;
    }
    return out;
  }
  // The requests hold their values and visit count 0.
  static void as_built(const list_varval* l, const t_req& req) {
    size_t k = 0;
    for (; l; l = l->next, ++k) {
      EXPECT_EQ(l->value[0], req[k].second);
      EXPECT_EQ(l->inuse, 0);
    }
    EXPECT_EQ(k, req.size());
  }
  t_req random_angular(std::mt19937& rng) {
    // x or y (never both), then possibly z and w
    t_req r{{(int)(rng() % 2), (int)(rng() % 7) - 3}};
    for (int i : {2, 3})
      if (rng() % 2) r.push_back({i, (int)(rng() % 4) - 1});
    std::shuffle(r.begin(), r.end(), rng);
    return r;
  }
  // The plain walk with keep 1 (the operand checked unchanged) and with keep 0
  // on a copy (moved or released: the copy ends as zero).
  t_monos walk(const coef& c, const t_req& req, int keep) {
    list_varval* l = request(req);
    coef r;
    if (keep) {
      const t_monos before = monos(c);
      r = cherchecoef_ang(const_cast<coef*>(&c), l, 1);
      EXPECT_EQ(monos(c), before);
    } else {
      coef d = copycoef(c);
      r = cherchecoef_ang(&d, l, 0);
      annulcoef(&d);
    }
    as_built(l, req);
    delete_listvarval(l);
    t_monos out = monos(r);
    annulcoef(&r);
    return out;
  }
  t_monos block_monos(const coef& c) const;
  // The recursive value in blocks over x, y, z, with 16-bit positions when compacted.
  coef blocks_of(const coef& rec, bool compacted) {
    coef b = polplein_todense(rec);
    changcoef_homog(&b, v, 3);
    if (compacted && b.flag == BH_HOMOG) {
      ctx->setHomog_Compact(1);
      Hcompact_compressterme(ctx, coef_hpoly(b).serie);
      ctx->setHomog_Compact(0);
    }
    return b;
  }
  // The linked walk of the product of the factors (coefficient, degree).
  t_monos linked(std::vector<std::pair<const coef*, int>> factors, const t_req& req) {
    std::vector<list_pcoefdeg> cells = product(factors);
    list_varval* l = request(req);
    coef r = cherchecoeflien_ang(cells.data(), l);
    as_built(l, req);
    t_monos out = monos(r);
    annulcoef(&r);
    delete_listvarval(l);
    return out;
  }
};

// Random sparse and dense trees (negative degrees included) under random
// requests on x or its conjugate y, and on z and w, kept and handed over.
TEST_F(CoefAng, RecursiveFormsGiveTheMatchingMonomials) {
  std::mt19937 rng(61);
  for (int round = 0; round < 40; ++round) {
    const t_monos m = random_monos(rng, round % 2 ? -1 : 0, 2, 14);
    coef sparse = make(m);
    coef dense = zlk_iszero(sparse) ? coef_zero() : polplein_todense(sparse);
    for (int q = 0; q < 5; ++q) {
      const t_req req = random_angular(rng);
      const t_monos want = angular(m, req);
      for (const coef* c : {&sparse, &dense})
        for (int keep : {1, 0}) EXPECT_EQ(walk(*c, req, keep), want) << "kind " << (int)c->flag << " round " << round;
      EXPECT_FALSE(zlk_errorflag());
    }
    annulcoef(&sparse);
    annulcoef(&dense);
  }
}

// Numbers keep everything only when every value is 0 (-0.0 is, a NaN is not);
// a value that does not fit an int settles on no term. z has no conjugate: it
// settles at its level; w is absent: the numbers decide.
TEST_F(CoefAng, NumbersAndValuesOutOfRange) {
  coef s = make({{{0, 0, 1, 0}, 5}, {{0, 0, 0, 0}, 7}});
  const t_monos all = monos(s), seven{{{0, 0, 0, 0}, 7}};
  for (double value : {0.0, -0.0, (double)NAN, 1e10, -1e10})
    for (int i : {2, 3}) {
      list_varval* l = cree_varval(v[i], value, 0);
      coef r = cherchecoef_ang(&s, l, 1);
      EXPECT_EQ(monos(r), value != 0 ? t_monos{} : i == 2 ? seven : all) << value << " on " << i;
      EXPECT_EQ(l->inuse, 0);
      annulcoef(&r);
      delete_listvarval(l);
    }
  annulcoef(&s);
}

// With keep 0 a series returned whole is moved, not copied: the operand's
// kind byte becomes 0 and the result holds the operand's blocks.
TEST_F(CoefAng, KeepZeroMovesWholeSeries) {
  coef sparse = make({{{1, 1, 0, 0}, 2}, {{2, 0, 0, 0}, 3}});
  coef blocks = polplein_todense(sparse);
  annulcoef(&sparse);
  changcoef_homog(&blocks, v, 3);
  ASSERT_EQ(blocks.flag, BH_HOMOG);
  const Hterme* serie = coef_hpoly(blocks).serie;
  list_varval* l = cree_varval(v[3], 0, 0);
  coef r = cherchecoef_ang(&blocks, l, 0);
  EXPECT_EQ(blocks.flag, BH_ZERO);
  ASSERT_EQ(r.flag, BH_HOMOG);
  EXPECT_EQ(coef_hpoly(r).serie, serie);
  annulcoef(&blocks);
  annulcoef(&r);
  delete_listvarval(l);
}

// The working set of a block series over (z, y, x) for one open request on x:
// y and x are governed by one copy, z by none; settled requests are not copied.
TEST_F(CoefAng, BlockPreparation) {
  t_variable* vars[3] = {v[2], v[1], v[0]};
  list_varval* l = request({{3, 0}, {0, 2}});
  l->inuse = 2;  // w settled above
  list_varval* copies = nullptr;
  list_varval** entries = nullptr;
  int n = -1;
  EXPECT_EQ(hcoef_cherchecoef_ang_prep(3, vars, &copies, &entries, l, &n), 2);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(copies[0].variable, v[0]);
  EXPECT_EQ(entries[0], nullptr);
  EXPECT_EQ(entries[1], &copies[0]);
  EXPECT_EQ(entries[2], &copies[0]);
  free(copies);
  free(entries);
  l->next->inuse = 2;
  copies = reinterpret_cast<list_varval*>(1);
  EXPECT_EQ(hcoef_cherchecoef_ang_prep(3, vars, &copies, &entries, l, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(copies, nullptr);
  EXPECT_EQ(entries, nullptr);
  delete_listvarval(l);
}

// Kinds without an angular rule report 516 naming coef_ang and the kind, and
// a Fourier block in a linked product 473 naming the routine; the result is
// zero.
TEST_F(CoefAng, KindsWithoutRulesAreRefused) {
  double element = 1.0;
  Hcoef block{&element, nullptr, 1, BH_UNUSED17, eBHTypeCompact_NO};
  Hterme serie{1, 1, &block};
  coef h = coef_zero();
  h.flag = BH_HOMOG;
  coef2type<Hpoly>(h) = Hpoly{v, &serie, 3};
  coef four = coef_zero(), unused = coef_zero();
  four.flag = BH_FOURIER;
  unused.flag = BH_UNUSED24;  // no kind registers it
  struct {
    const coef* c;
    int error;
    const char* name;
  } const rows[] = {{&h, 516, "coef_ang"},
                    {&unused, 516, "coef_ang"},
                    {&four, 473, "cf_cherchecoef_ang"}};
  for (const auto& row : rows)
    for (bool link : {false, true}) {
      if (row.c == &four && !link) continue;  // the plain walk reads the block
      list_varval* l = request({{0, 0}});
      coef r = coef_test_dbl(1);
      list_pcoefdeg head{const_cast<coef*>(row.c), nullptr, 1};
      EXPECT_TRUE(raises(row.error, [&] {
        r = link ? cherchecoeflien_ang(&head, l) : cherchecoef_ang(const_cast<coef*>(row.c), l, 1);
      })) << (int)row.c->flag;
      EXPECT_NE(last_error_text().find(link && row.error == 473 ? "cf_cherchecoeflien_ang" : row.name),
                std::string::npos)
          << last_error_text();
      EXPECT_TRUE(zlk_iszero(r));
      as_built(l, {{0, 0}});
      delete_listvarval(l);
      zlk_seterrorflag(0);
    }
}

// A product with no factor left (none at all, or only factors raised to the
// power 0) answers zero with a message, as the general linked search does,
// and the kernel goes on.
TEST_F(CoefAng, LinkedProductWithoutFactors) {
  coef c = coef_test_dbl(3);
  list_pcoefdeg only0{&c, nullptr, 0};
  list_pcoefdeg both0{&c, &only0, 0};
  for (list_pcoefdeg* factors : {(list_pcoefdeg*)nullptr, &only0, &both0}) {
    list_varval* l = request({{0, 0}});
    testing::internal::CaptureStdout();
    coef r = cherchecoeflien_ang(factors, l);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cherchecoeflien_ang - entree avec un parametre NULL -erreur\n");
    EXPECT_TRUE(zlk_iszero(r));
    EXPECT_FALSE(zlk_errorflag());
    as_built(l, {{0, 0}});
    delete_listvarval(l);
  }
  EXPECT_EQ(dblof(c), 3.0);
}

// ---- the block filters ----

// The monomials of a series of double blocks, read through the tables of
// their degrees (of their class for a d'Alembert series).
t_monos CoefAng::block_monos(const coef& c) const {
  t_monos out;
  if (c.flag == BH_DBL) out[{0, 0, 0, 0}] = dblof(c);
  if (c.flag != BH_HOMOG && c.flag != BH_HDAL) return out;
  const Hpoly& h = coef_hpoly(c);
  for (int d = h.serie->degmin; d <= h.serie->degmax; ++d) {
    const Hcoef& b = Hterme_at(h.serie, d);
    if (!b.data) continue;
    const HDALcoef& a = coef2type<HDALcoef>(c);
    const auto* t = static_cast<const t_homogtabexp8*>(c.flag == BH_HOMOG ? g_homoginfo.Hgettabexpb(d)
                                                                          : HDALgettabexpb(d, a.altsum, a.parity));
    for (int i = 0; i < b.count; ++i) {
      const int rank = b.compact == eBHTypeCompact_NO            ? i
                       : b.compact == eBHTypeCompact_SHORTINDICE ? static_cast<const uint16_t*>(b.index)[i]
                                                                 : (int)static_cast<const uint32_t*>(b.index)[i];
      const coef e = Hextract(&b, i);
      if (zlk_iszero(e)) continue;
      std::vector<int> key(4, 0);
      for (int j = 0; j < h.nvar; ++j) key[index(h.var[j])] = (int)t->get(rank, j);
      out[key] += dblof(e);
    }
  }
  return out;
}

// Random series over x, y (its conjugate) and z in blocks, dense and with
// 16-bit positions: the filtered blocks hold the monomials that the
// recursive form gives, the operand kept or handed over.
TEST_F(CoefAng, BlockSeriesAgreeWithTheRecursiveForm) {
  std::mt19937 rng(62);
  for (int round = 0; round < 30; ++round) {
    const t_monos m = without_w(random_monos(rng, 0, 2, 12));
    coef sparse = make(m);
    if (zlk_iszero(sparse)) continue;
    coef blocks = blocks_of(sparse, round % 2);
    ASSERT_EQ(zlk_errorflag(), 0);
    for (int q = 0; q < 4; ++q) {
      const t_req req = random_angular(rng);
      const t_monos want = angular(m, req);
      EXPECT_EQ(walk(sparse, req, 1), want);
      for (int keep : {1, 0}) {
        list_varval* l = request(req);
        coef d = copycoef(blocks);
        const t_monos before = block_monos(d);
        coef r = cherchecoef_ang(&d, l, keep);
        if (keep) {
          EXPECT_EQ(block_monos(d), before);
        }
        EXPECT_EQ(block_monos(r), want) << "round " << round << " keep " << keep;
        as_built(l, req);
        annulcoef(&d);
        annulcoef(&r);
        delete_listvarval(l);
      }
    }
    annulcoef(&sparse);
    annulcoef(&blocks);
  }
}

// One call of the general filter on a block of one degree over the variables
// vars (indices of v) with elements rank + 1, or stored zeros: the ranks that
// survive, the copies back at their values.
struct t_filtered {
  std::vector<int> ranks;
  Hcoef block;
};
t_filtered filter_once(t_variable* const* v, std::vector<int> vars, int d, int compact, const std::vector<int>& stored,
                       std::vector<std::pair<int, double>> copies_of, bool zeros = false) {
  const int n = (int)vars.size();
  auto tab = table<uint8_t>(n, d);
  const int count = compact ? (int)stored.size() : tab->count();
  Hcoef b = Hcoef_cree(count, BH_DBL, compact);
  for (int i = 0; i < count; ++i) {
    const int rank = compact ? stored[i] : i;
    static_cast<double*>(b.data)[i] = zeros ? 0 : rank + 1;
    if (compact == 1) static_cast<uint16_t*>(b.index)[i] = (uint16_t)rank;
    if (compact == 2) static_cast<uint32_t*>(b.index)[i] = (uint32_t)rank;
  }
  if (compact == 1) static_cast<uint16_t*>(b.index)[count] = (uint16_t)tab->count();
  if (compact == 2) static_cast<uint32_t*>(b.index)[count] = (uint32_t)tab->count();
  std::vector<list_varval> copies(copies_of.size());
  for (size_t k = 0; k < copies.size(); ++k) copies[k] = {v[copies_of[k].first], nullptr, {copies_of[k].second, 0}, 0, 2};
  std::vector<list_varval*> entries(n, nullptr);
  std::vector<t_variable*> vs(n);
  for (int j = 0; j < n; ++j) {
    vs[j] = v[vars[j]];
    for (auto& c : copies)
      if (!entries[j] && (c.variable == vs[j] || c.variable->getconj() == vs[j])) entries[j] = &c;
  }
  t_coef_vtable r{};
  hcoef_cherchecoef_ang_cells(r);
  r.Hcoef_cherchecoef_ang[compact][1](&b, n, (int)copies.size(), copies.data(), entries.data(), vs.data(), tab.get());
  for (size_t k = 0; k < copies.size(); ++k) EXPECT_TRUE(copies[k].value[0] == copies_of[k].second || std::isnan(copies_of[k].second));
  t_filtered out{{}, b};
  for (int i = 0; i < b.count; ++i) {
    const int rank = compact == 0 ? i : compact == 1 ? static_cast<uint16_t*>(b.index)[i] : (int)static_cast<uint32_t*>(b.index)[i];
    if (zeros || static_cast<double*>(b.data)[i] != 0) out.ranks.push_back(rank);
  }
  return out;
}

// In a table over (x, y) of degree d, x^k y^(d-k) has rank k; over (x, z) the same.
TEST_F(CoefAng, GeneralFilterOfOneBlock) {
  const double nan = NAN;
  struct {
    std::vector<int> vars;
    int d;
    std::vector<std::pair<int, double>> copies;
    std::vector<int> want;  // surviving ranks of the dense block
  } const rows[] = {
      {{0, 1}, 4, {{0, 2}}, {3}},           // x^3 y
      {{0, 1}, 2, {{0, 2}}, {2}},           // x^2
      {{0, 1}, 4, {{1, 2}}, {1}},           // x y^3
      {{0, 1}, 2, {{1, 2}}, {0}},           // y^2
      {{0, 1}, 3, {{0, -1}}, {1}},          // x y^2
      {{0, 1}, 2, {{0, -0.0}}, {1}},        // x y
      {{0, 1}, 2, {{0, 0.5}}, {}},
      {{0, 1}, 2, {{0, nan}}, {}},
      {{0, 2}, 4, {{0, 1}}, {1}},           // x z^3
      {{0, 2}, 2, {{0, 1}}, {1}},           // x z: z^2 dropped
      {{0, 2}, 1, {{0, 1}}, {1}},           // x
      {{0, 1}, 2, {{0, 0}, {3, 3}}, {}},    // w absent with 3: nothing
      {{0, 1}, 2, {{0, 0}, {3, 0}}, {1}},   // w absent with 0: no constraint
      {{0, 1}, 0, {{0, 0}}, {0}},           // degree 0 survives when every value is 0
  };
  for (const auto& row : rows) {
    t_filtered f = filter_once(v, row.vars, row.d, 0, {}, row.copies);
    EXPECT_EQ(f.ranks, row.want) << row.d << " " << row.copies[0].second;
    EXPECT_EQ(f.block.count, row.d + 1) << "a dense block keeps its count";
    Hcoef_free(&f.block);
  }
}

// Compacted blocks: survivors packed in order with the sentinel after them in
// a fresh array; none left gives the empty block; a stored zero that matches
// survives; an empty block is left alone.
TEST_F(CoefAng, GeneralFilterOfCompactedBlocks) {
  for (int compact : {1, 2}) {
    t_filtered f = filter_once(v, {0, 1}, 4, compact, {0, 1, 3}, {{0, 2}});  // y^4, x y^3, x^3 y
    EXPECT_EQ(f.ranks, std::vector<int>{3});
    const int sentinel = compact == 1 ? static_cast<uint16_t*>(f.block.index)[1] : (int)static_cast<uint32_t*>(f.block.index)[1];
    EXPECT_EQ(sentinel, 5);
    Hcoef_free(&f.block);
    f = filter_once(v, {0, 1}, 4, compact, {0, 1}, {{0, 2}});
    EXPECT_EQ(f.block.kind, BH_ZERO);
    EXPECT_EQ(f.block.data, nullptr);
    EXPECT_EQ(f.block.index, nullptr);
    f = filter_once(v, {0, 1}, 2, compact, {1, 2}, {{0, 0}}, true);  // stored zeros at x y, x^2
    EXPECT_EQ(f.ranks, std::vector<int>{1});
    Hcoef_free(&f.block);
  }
  // every element survives: same order, same sentinel, a fresh array
  Hcoef b = Hcoef_cree(2, BH_DBL, eBHTypeCompact_SHORTINDICE);
  static_cast<double*>(b.data)[0] = 5;
  static_cast<double*>(b.data)[1] = 6;
  static_cast<uint16_t*>(b.index)[0] = 0;
  static_cast<uint16_t*>(b.index)[1] = 2;
  static_cast<uint16_t*>(b.index)[2] = 3;
  const void* old = b.data;
  auto tab = table<uint8_t>(2, 2);
  list_varval copy{v[3], nullptr, {0, 0}, 0, 2};
  list_varval* entries[2] = {nullptr, nullptr};
  t_coef_vtable r{};
  hcoef_cherchecoef_ang_cells(r);
  r.Hcoef_cherchecoef_ang[1][1](&b, 2, 1, &copy, entries, v, tab.get());
  ASSERT_EQ(b.count, 2);
  EXPECT_NE(b.data, old);
  EXPECT_EQ(static_cast<double*>(b.data)[1], 6);
  EXPECT_EQ(static_cast<uint16_t*>(b.index)[1], 2);
  EXPECT_EQ(static_cast<uint16_t*>(b.index)[2], 3);
  Hcoef_free(&b);
  Hcoef empty{nullptr, nullptr, 0, BH_ZERO, eBHTypeCompact_NO};
  copy.value[0] = 3;
  for (int c = 0; c < 3; ++c)
    for (int w : {1, 2}) {
      g_zlk_coef_vtable[BH_ZERO].Hcoef_cherchecoef_ang[c][w](&empty, 2, 1, &copy, entries, v, tab.get());
      EXPECT_EQ(empty.kind, BH_ZERO);
      EXPECT_EQ(copy.value[0], 3);
    }
}

// One call of the d'Alembert filter on a dense or compacted block of degree
// d over (x, y, z, w), pairs (x, y) and (z, w), requests (variable, value)
// on one member of each pair: the exponent vectors that survive.
std::vector<std::vector<unsigned>> dal_once(t_variable* const* v, int d, int compact, std::pair<int, double> p1,
                                            std::pair<int, double> p2, bool* written = nullptr) {
  auto monomials = homog_test_monomials(4, d);
  auto tab = table<uint8_t>(4, d);
  const int count = (int)monomials.size();
  Hcoef b = Hcoef_cree(count, BH_DBL, compact);
  for (int i = 0; i < count; ++i) {
    static_cast<double*>(b.data)[i] = i + 1;
    if (compact == 1) static_cast<uint16_t*>(b.index)[i] = (uint16_t)i;
    if (compact == 2) static_cast<uint32_t*>(b.index)[i] = (uint32_t)i;
  }
  if (compact == 1) static_cast<uint16_t*>(b.index)[count] = (uint16_t)count;
  if (compact == 2) static_cast<uint32_t*>(b.index)[count] = (uint32_t)count;
  list_varval a{v[p1.first], nullptr, {p1.second, 0}, 0, 2}, c{v[p2.first], nullptr, {p2.second, 0}, 0, 2};
  const list_varval a0 = a, c0 = c;
  list_varval* entries[4] = {&a, &a, &c, &c};
  t_coef_vtable r{};
  hcoef_cherchecoef_ang_cells(r);
  r.Hcoef_cherchecoef_ang_dal[compact][1](&b, 4, entries, const_cast<t_variable**>(v), tab.get());
  if (written) *written = memcmp(&a, &a0, sizeof a) != 0 || memcmp(&c, &c0, sizeof c) != 0;
  std::vector<std::vector<unsigned>> out;
  if (compact == 0) {
    EXPECT_EQ(b.count, count) << "a dense block keeps its count";
  }
  for (int i = 0; i < b.count; ++i) {
    const int rank = compact == 0 ? i : compact == 1 ? static_cast<uint16_t*>(b.index)[i] : (int)static_cast<uint32_t*>(b.index)[i];
    if (static_cast<double*>(b.data)[i] != 0) {
      EXPECT_EQ(static_cast<double*>(b.data)[i], rank + 1);
      out.push_back(monomials[rank]);
    }
  }
  if (out.empty() && compact) {
    EXPECT_EQ(b.kind, BH_ZERO) << "a compacted block without survivor is empty";
  }
  Hcoef_free(&b);
  return out;
}

TEST_F(CoefAng, DalembertFilterOfOneBlock) {
  v[2]->setconj(v[3]);
  v[3]->setconj(v[2]);
  typedef std::vector<std::vector<unsigned>> t_exps;
  const double nan = NAN;
  struct {
    std::pair<int, double> p1, p2;
    t_exps want;
  } const rows[] = {
      // degree 2: x y, z w have multiple 0; x^2 has 2, y^2 -2, x w 1 ...
      {{0, 2.9}, {2, 0}, {{2, 0, 0, 0}}},
      {{0, -2.9}, {2, 0}, {{0, 2, 0, 0}}},
      {{0, 0.5}, {2, 0}, {{0, 0, 1, 1}, {1, 1, 0, 0}}},
      {{0, -2}, {2, 0}, {{0, 2, 0, 0}}},
      {{1, 2}, {2, 0}, {{0, 2, 0, 0}}},  // the conjugate named: the same monomials
      {{0, 1}, {3, 1}, {{1, 0, 0, 1}}},
      {{0, nan}, {2, 0}, {}},
      {{0, 3e9}, {2, 0}, {}},
      {{0, -3e9}, {2, 0}, {}},
      {{0, 5}, {2, 0}, {}},  // beyond the degree
  };
  for (int compact : {0, 1, 2})
    for (const auto& row : rows) {
      bool written = true;
      EXPECT_EQ(dal_once(v, 2, compact, row.p1, row.p2, &written), row.want) << row.p1.second << " compact " << compact;
      EXPECT_FALSE(written);
    }
  // degree 5, (x: 1, z: 0): x^2 y z w survives, x y z^2 w does not
  const t_exps five = dal_once(v, 5, 0, {0, 1}, {2, 0});
  EXPECT_NE(std::find(five.begin(), five.end(), std::vector<unsigned>{2, 1, 1, 1}), five.end());
  EXPECT_EQ(std::find(five.begin(), five.end(), std::vector<unsigned>{1, 1, 2, 1}), five.end());
  for (const auto& e : five) EXPECT_EQ((int)e[0] - (int)e[1] == 1 && e[2] == e[3], true);
  Hcoef empty{nullptr, nullptr, 0, BH_ZERO, eBHTypeCompact_NO};
  for (int c = 0; c < 3; ++c)
    for (int w : {1, 2}) {
      g_zlk_coef_vtable[BH_ZERO].Hcoef_cherchecoef_ang_dal[c][w](&empty, 4, nullptr, v, nullptr);
      EXPECT_EQ(empty.kind, BH_ZERO);
    }
  v[2]->setconj(nullptr);
  v[3]->setconj(nullptr);
}

// ---- the linked walk ----

TEST_F(CoefAng, LinkedProducts) {
  const std::vector<int> none{0, 0, 0, 0}, x1{1, 0, 0, 0};
  link(2, {{none, 1}, {x1, 1}});  // z = 1 + x
  link(3, {{x1, 1}, {{0, 1, 0, 0}, 1}});  // w = x + y, y the conjugate of x
  coef c = dbl(3);
  coef p;  // 2 + 3z, dense from degree 0
  polplein_allocate(&p, 0, 1, v[2]);
  *coef2polp(p).getcoef(0) = dbl(2);
  *coef2polp(p).getcoef(1) = dbl(3);
  coef z2 = make({{{0, 0, 2, 0}, 1}}), w2 = make({{{0, 0, 0, 2}, 1}});
  coef xy = make({{{2, 1, 0, 0}, 4}, {{0, 1, 0, 0}, 5}});  // 4x^2y + 5y
  struct {
    std::vector<std::pair<const coef*, int>> factors;
    t_req req;
    t_monos want;
  } const rows[] = {
      {{{&c, 1}}, {{0, 0}, {3, 0}}, {{none, 3}}},
      {{{&c, 1}}, {{0, 1}}, {}},
      // the degree-0 cell enters without a factor z = 1 + x
      {{{&p, 1}}, {{0, 1}}, {{x1, 3}}},
      {{{&p, 1}}, {{0, 0}}, {{none, 5}}},
      {{{&z2, 1}}, {{0, 1}}, {{x1, 2}}},
      // w^2 = x^2 + 2xy + y^2: multiple 0 of x is 2xy
      {{{&w2, 1}}, {{0, 0}}, {{{1, 1, 0, 0}, 2}}},
      {{{&w2, 1}}, {{1, 2}}, {{{0, 2, 0, 0}, 1}}},
      {{{&xy, 1}}, {{0, 1}}, {{{2, 1, 0, 0}, 4}}},
      {{{&xy, 1}}, {{1, 1}}, {{{0, 1, 0, 0}, 5}}},
      // (4x^2y + 5y)(1 + 2x + x^2)
      {{{&xy, 1}, {&z2, 1}}, {{0, 0}}, {{{1, 1, 0, 0}, 10}}},
      {{{&xy, 1}, {&z2, 1}}, {{0, 1}}, {{{2, 1, 0, 0}, 9}}},
  };
  for (const auto& row : rows) EXPECT_EQ(linked(row.factors, row.req), row.want);
  for (coef* k : {&p, &z2, &w2, &xy}) annulcoef(k);
}

// A negative power of a linked variable is 397 naming it; the levels above
// stop with nothing, and the requests are back at their values.
TEST_F(CoefAng, LinkedNegativePowerStopsTheLevelsAbove) {
  link(2, {{{1, 0, 0, 0}, 1}});
  coef s = make({{{0, 0, 0, 1}, 2}, {{1, 0, -1, 1}, 1}, {{1, 0, 0, 0}, 3}});  // 2w + x z^-1 w + 3x
  t_monos r;
  EXPECT_TRUE(raises(397, [&] { r = linked({{&s, 1}}, {{0, 1}, {3, 1}}); }));
  EXPECT_NE(last_error_text().find("z"), std::string::npos);
  EXPECT_TRUE(r.empty());
  zlk_seterrorflag(0);
  annulcoef(&s);
}

// Each unit of a linked variable's power is one more nested walk: a deep one
// stops with 704 instead of overflowing the stack.
TEST_F(CoefAng, DeepLinkedPowerStops) {
  link(2, {{{1, 0, 0, 0}, 1}});  // z = x
  coef s = make({{{0, 0, 2 * ZLK_LINKWALK_MAXDEPTH, 0}, 1}});
  t_monos r;
  EXPECT_TRUE(raises(704, [&] { r = linked({{&s, 1}}, {{0, 2 * ZLK_LINKWALK_MAXDEPTH}}); }));
  EXPECT_TRUE(r.empty());
  zlk_seterrorflag(0);
  coef small = make({{{0, 0, 50, 0}, 1}});
  EXPECT_EQ(linked({{&small, 1}}, {{0, 50}}), (t_monos{{{50, 0, 0, 0}, 1}}));
  annulcoef(&s);
  annulcoef(&small);
}

// ---- the linked walk over blocks ----

// Random block series over x, y (its conjugate) and z, with z linked to a
// random series in x, y and w: the linked walk of the blocks gives what the
// linked walk of the same series in recursive form gives, dense and with
// 16-bit positions.
TEST_F(CoefAng, LinkedBlocksAgreeWithTheRecursiveForm) {
  std::mt19937 rng(63);
  for (int round = 0; round < 24; ++round) {
    t_monos sm = random_monos(rng, 0, 1, 3);
    std::erase_if(sm, [](const auto& kv) { return kv.first[2] != 0; });
    link(2, sm);
    const t_monos m = without_w(random_monos(rng, 0, 2, 8));
    coef rec = make(m);
    if (zlk_iszero(rec)) continue;
    coef blocks = blocks_of(rec, round % 2);
    ASSERT_EQ(zlk_errorflag(), 0);
    for (int q = 0; q < 3; ++q) {
      const t_req req = random_angular(rng);
      EXPECT_EQ(linked({{&blocks, 1}}, req), linked({{&rec, 1}}, req)) << "round " << round;
      ASSERT_FALSE(zlk_errorflag());
    }
    annulcoef(&rec);
    annulcoef(&blocks);
    v[2]->setlink(nullptr);
    series.back()->setlinkvar(nullptr);
  }
}

// x z over (x, y, z), z linked to 1 + y (y the conjugate of x): the series
// of z holds the conjugate of the requested x, so it is walked and its y
// counts against x's multiple: (x, 1) gives x, never x y.
TEST_F(CoefAng, LinkedSeriesHoldingTheConjugateIsWalked) {
  link(2, {{{0, 0, 0, 0}, 1}, {{0, 1, 0, 0}, 1}});
  coef rec = make({{{1, 0, 1, 0}, 1}});
  coef blocks = polplein_todense(rec);
  changcoef_homog(&blocks, v, 3);
  const t_monos x{{{1, 0, 0, 0}, 1}};
  EXPECT_EQ(linked({{&blocks, 1}}, {{0, 1}}), x);
  EXPECT_EQ(linked({{&rec, 1}}, {{0, 1}}), x);
  annulcoef(&rec);
  annulcoef(&blocks);
}

// The kernel on hand-built blocks over (x, y): zero elements and empty blocks
// give zero; 16-bit exponents above 255 and 16-bit positions above 32767 are
// read unsigned; complex rational elements are views, neither leaked nor
// freed (the sanitizer build checks both).
TEST_F(CoefAng, LinkedKernelOnOneBlock) {
  hcoef_test_tables();  // the kind-8 record
  t_coef_vtable r{};
  hcoef_cherchecoef_ang_cells(r);
  list_pcoefdeg head{nullptr, nullptr, 1};
  list_pcoefdeg* cells[4] = {};
  int flags[4] = {};
  auto call = [&](const Hcoef& b, int n, const t_homogtabexp_base* t, const t_req& req) {
    list_varval* l = request(req);
    list_varval* bindings[4] = {};
    for (list_varval* c = l; c; c = c->next)
      for (int j = 0; j < n; ++j)
        if (c->variable == v[j] || c->variable->getconj() == v[j]) bindings[j] = c;
    const int w = t_homogtabexp_base::get_size_storage(t);
    coef res = (b.kind == BH_ZERO ? g_zlk_coef_vtable[BH_ZERO] : r).Hcoef_cherchecoeflien_ang[b.compact][w](
        &b, n, v, &head, cells, flags, bindings, l, t);
    as_built(l, req);
    delete_listvarval(l);
    return res;
  };
  auto t8 = table<uint8_t>(2, 2);  // y^2, x y, x^2
  std::vector<double> zeros{0, 0, 0};
  coef res = call(Hcoef{zeros.data(), nullptr, 3, BH_DBL, eBHTypeCompact_NO}, 2, t8.get(), {{0, 0}});
  EXPECT_TRUE(zlk_iszero(res));
  res = call(Hcoef{nullptr, nullptr, 0, BH_DBL, eBHTypeCompact_SHORTINDICE}, 2, t8.get(), {{0, 0}});
  EXPECT_TRUE(zlk_iszero(res));
  for (int c = 0; c < 3; ++c) {
    res = call(Hcoef{nullptr, nullptr, 0, BH_ZERO, (eBHTypeCompact)c}, 2, t8.get(), {{0, 0}});
    EXPECT_TRUE(zlk_iszero(res));
  }
  // x^2 with value 7 read through y's request: y: -2
  std::vector<double> three{1, 2, 7};
  res = call(Hcoef{three.data(), nullptr, 3, BH_DBL, eBHTypeCompact_NO}, 2, t8.get(), {{1, -2}});
  EXPECT_EQ(monos(res), (t_monos{{{2, 0, 0, 0}, 7}}));
  annulcoef(&res);
  std::vector<zratovf> elements{{{1, 2}, {1, 3}}, {{3, 4}, {-1, 5}}, {{1, 1}, {2, 1}}};
  res = call(Hcoef{elements.data(), nullptr, 3, BH_ZRAT, eBHTypeCompact_NO}, 2, t8.get(), {{0, 0}});
  EXPECT_FALSE(zlk_iszero(res));  // 3/4 - i/5 times x y
  annulcoef(&res);
  auto t0 = table<uint8_t>(2, 0);
  res = call(Hcoef{elements.data(), nullptr, 1, BH_ZRAT, eBHTypeCompact_NO}, 2, t0.get(), {{0, 0}});
  EXPECT_EQ(res.flag, BH_ZRAT);
  annulcoef(&res);
  auto t16 = table<uint16_t>(2, 300);
  std::vector<double> one{4};
  std::vector<uint16_t> pos{300, 301};  // x^300, then the sentinel
  res = call(Hcoef{one.data(), pos.data(), 1, BH_DBL, eBHTypeCompact_SHORTINDICE}, 2, t16.get(), {{0, 300}});
  EXPECT_EQ(monos(res), (t_monos{{{300, 0, 0, 0}, 4}}));
  annulcoef(&res);
  const int n = 4, d = 72;
  auto monomials = homog_test_monomials(n, d);
  ASSERT_GT(monomials.size(), 65535u);
  auto big = table<uint8_t>(n, d);
  std::vector<uint16_t> high{65535, (uint16_t)0};
  const auto& e = monomials[65535];
  t_req req;
  for (int j = 0; j < n; ++j) req.push_back({j, (int)e[j] - (j < 2 ? (int)e[1 - j] : 0)});
  req.erase(req.begin() + 1);  // x and y are one pair: request x only
  res = call(Hcoef{one.data(), high.data(), 1, BH_DBL, eBHTypeCompact_SHORTINDICE}, n, big.get(), req);
  EXPECT_EQ(monos(res), (t_monos{{{(int)e[0], (int)e[1], (int)e[2], (int)e[3]}, 4}}));
  annulcoef(&res);
}

}  // namespace
