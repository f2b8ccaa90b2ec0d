// Blocks walked element by element with their monomials: the expansion into
// recursive polynomials through every compaction and exponent width, checked
// against the polynomial the blocks were made from; the term export and the
// formatted series file.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include "blocks/cells/hcoef_compact.h"
#include "blocks/cells/hcoef_walk.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hterme.h"
#include "coef/intmodcoef.h"
#include "runtime/standin.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "runtime/containers/containers.h"
#include "series/trunc/trunc.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "series/poly_testing.h"

namespace {

class HcoefWalk : public ::testing::Test {
 protected:
  std::unique_ptr<t_homog_state> st;
  std::unique_ptr<t_variable> vx, vy, vz;
  t_variable* xyz[3] = {};
  // A new declaration in the state's context, whose variables stay.
  void declare(int nvar, int degmax) {
    g_homoginfo.clear(&st->tc.ctx);
    init_homogene(nvar, degmax);
  }
  void SetUp() override {
    hcoef_test_tables();
    st = std::make_unique<t_homog_state>(3, 8);
    poly_test_tables();
    polp_test_tables();
    vx = std::make_unique<t_variable>("x");
    vy = std::make_unique<t_variable>("y");
    vz = std::make_unique<t_variable>("z");
    xyz[0] = vx.get(), xyz[1] = vy.get(), xyz[2] = vz.get();
  }
  void TearDown() override {
    vx.reset(), vy.reset(), vz.reset();
    st.reset();
  }
  t_cctx* ctx() { return t_cctx::getLocalCctx(); }
  // The cell of the block's compaction and its degree's table width.
  coef expand(const Hcoef& b, int degree, int target, int nvar) {
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(degree);
    return coef_kindrec(b.kind).Hcoef_2modes[b.compact][t->get_size_storage()]((char)target, nvar, &b, xyz, t);
  }
  bool same(coef a, coef b) {
    coef d = zlk_addcoef(ctx(), a, 0, zlk_mulcoef(ctx(), b, 0, *ctx()->getneg1(), 1), 0);
    const bool z = zlk_iszero(d);
    annulcoef(&d);
    return z;
  }
  // x^a y^b z^c as a sparse polynomial times v.
  coef monomial(double v, unsigned a, unsigned b, unsigned c) {
    coef m = coef_test_dbl(v);
    const unsigned e[] = {a, b, c};
    for (int j = 0; j < 3; ++j)
      if (e[j]) m = zlk_mulcoef(ctx(), m, 0, coef_kindrec(BH_POLY).crecoef(BH_POLY, xyz[j], (int)e[j]), 0);
    return m;
  }
};

// Random sparse polynomials made blocks, each block expanded through its
// dense cell, then compacted with 16-bit and with 32-bit positions: the sums
// give the polynomial back.
TEST_F(HcoefWalk, ExpansionGivesThePolynomialBackInEveryCompaction) {
  std::mt19937 g(108);
  std::uniform_int_distribution<int> d(-9, 9), e(0, 2);
  for (int round = 0; round < 30; ++round) {
    coef p = coef_zero();
    for (int t = 0; t < 8; ++t) p = zlk_addcoef(ctx(), p, 0, monomial(d(g), e(g), e(g), e(g)), 0);
    coef h = copycoef(p);
    ASSERT_TRUE(quiet([&] { changcoef_homog(&h, xyz, 3); }));
    if (zlk_iszero(p)) continue;
    ASSERT_EQ(h.flag, BH_HOMOG);
    const Hterme* s = coef_hpoly(h).serie;
    coef sum[3] = {coef_zero(), coef_zero(), coef_zero()};
    for (int deg = s->degmin; deg <= s->degmax; ++deg) {
      const Hcoef& b = s->tab[deg - s->degmin];
      if (!b.data) continue;
      Hcoef c1 = Hcoef_copy(b), c2 = Hcoef_copy(b);
      zlk_Hcoef_Hcompact_compress_an<double*, functor_eBHTypeCompact_SHORTINDICE>(&c1);
      zlk_Hcoef_Hcompact_compress_an<double*, functor_eBHTypeCompact_INDICE>(&c2);
      const Hcoef* forms[] = {&b, &c1, &c2};
      for (int f = 0; f < 3; ++f)
        if (forms[f]->data) sum[f] = zlk_addcoef(ctx(), sum[f], 0, expand(*forms[f], deg, BH_POLY, 3), 0);
      Hcoef_free(&c1);
      Hcoef_free(&c2);
    }
    for (int f = 0; f < 3; ++f) EXPECT_TRUE(same(sum[f], copycoef(p))) << round << " form " << f;
    annulcoef(&p);
    annulcoef(&h);
  }
}

TEST_F(HcoefWalk, ExpansionCases) {
  // no stored element, a degree-0 block, an all-zero dense block
  Hcoef empty = Hcoef_cree(0, BH_DBL, 1);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(2));
  EXPECT_TRUE(zlk_iszero(expand(empty, 2, BH_POLY, 3)));
  Hcoef_free(&empty);
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(0));
  Hcoef one = hcoef_test_block(BH_DBL, {{7, 0}});
  coef seven = expand(one, 0, BH_POLY, 3);
  EXPECT_EQ(seven.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(seven), 7);
  Hcoef zeros = Hcoef_cree(g_homoginfo.size(2), BH_DBL, 0);
  EXPECT_TRUE(zlk_iszero(expand(zeros, 2, BH_POLY, 3)));
  // the target's representation: sparse in POLY, dense in POLP
  Hcoef b = hcoef_test_block(BH_DBL, {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}});
  coef sparse = expand(b, 2, BH_POLY, 3);
  EXPECT_EQ(sparse.flag, BH_POLY);
  EXPECT_TRUE(same(sparse, zlk_addcoef(ctx(), monomial(1, 0, 0, 2), 0, monomial(2, 2, 0, 0), 0)));
  const int mode = ctx()->getMode();
  ctx()->setMode(3);  // "POLP"
  coef dense = expand(b, 2, BH_POLP, 3);
  EXPECT_EQ(dense.flag, BH_POLP);
  annulcoef(&dense);
  ctx()->setMode(mode);
  for (Hcoef* x : {&one, &zeros, &b}) Hcoef_free(x);
}

// Exponents read from 8-bit tables up to 254 and from 16-bit ones above reach
// the powers as they are: x^200 and x^300 from two variables.
TEST_F(HcoefWalk, WideExponentsReachThePowers) {
  declare(2, 300);
  for (int deg : {200, 300}) {
    ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(deg));
    EXPECT_EQ(g_homoginfo.Hgettabexpb(deg)->get_size_storage(), deg > 254 ? 2 : 1);
    // the last rank is x^deg
    const int n = g_homoginfo.size(deg);
    for (int compact : {0, 1, 2}) {
      Hcoef b = compact ? hcoef_test_block(BH_DBL, {{3, 0}}, compact, {n - 1}, n) : Hcoef_cree(n, BH_DBL, 0);
      if (!compact) hcoef_test_put(b, n - 1, 3);
      coef p = expand(b, deg, BH_POLY, 2);
      ASSERT_EQ(p.flag, BH_POLY);
      EXPECT_EQ(coef2poly(p).getvar(), xyz[0]);
      EXPECT_EQ(coef2poly(p).getrootterm()->deg, deg);
      annulcoef(&p);
      Hcoef_free(&b);
    }
  }
}

namespace {
struct t_seen {
  std::vector<std::vector<int>> expo;
  std::vector<int> kinds;
};
int record(t_cctx*, void* user, t_output_info* info) {
  t_seen* s = static_cast<t_seen*>(user);
  std::vector<int> e;
  for (uint64_t i = 0; i < info->expo.getsize(); ++i) e.push_back(info->expo[i]);
  s->expo.push_back(e);
  s->kinds.push_back(info->coefterm.flag);
  return 0;  // ignored by the number walker
}
}  // namespace

// Blocks kept from another numeric mode expand in the context's mode, each
// element converted as the number itself converts: GMP rationals become MPFR
// numbers in NUMFPMP and truncated doubles in NUMDBL; an interval, which has
// no MPFR form, stops the expansion with error 692 and zero.
TEST_F(HcoefWalk, ExpansionTakesTheContextsNumbers) {
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(2));
  Hcoef q = Hcoef_cree(g_homoginfo.size(2), BH_RATMP, 0);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 4), 1, 3);  // x·y/3
  Hcoef one = Hcoef_cree(1, BH_RATMP, 0);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(one.data, 0), 1, 3);
  coef third = Hextractcopy(&one, 0);
  const t_eModeNum mode = ctx()->getModenum();
  for (t_eModeNum m : {NUMFPMP, NUMDBL, NUMRATMP}) {
    SCOPED_TRACE((int)m);
    ctx()->setModenum(m);
    coef p = expand(q, 2, BH_POLY, 3);
    coef want = zlk_mulcoef(ctx(), modenum_convertcopy(m, third), 0,
                            zlk_mulcoef(ctx(), coef_kindrec(BH_POLY).crecoef(BH_POLY, xyz[0], 1), 0,
                                        coef_kindrec(BH_POLY).crecoef(BH_POLY, xyz[1], 1), 0),
                            0);
    EXPECT_FALSE(zlk_errorflag());
    EXPECT_TRUE(egal_t_coef(p, want));
    annulcoef(&p);
    annulcoef(&want);
  }
  ctx()->setModenum(NUMFPMP);
  Hcoef iv = hcoef_test_block(BH_INTDBL, {{1, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  coef none = coef_zero();
  EXPECT_TRUE(raises(692, [&] { none = expand(iv, 2, BH_POLY, 3); }));
  EXPECT_TRUE(zlk_iszero(none));
  ctx()->setModenum(mode);
  annulcoef(&third);
  for (Hcoef* x : {&q, &one, &iv}) Hcoef_free(x);
}

// Block 2·x·y of a series in x, y, z: one term with exponents (1, 1, 0) and
// second counters 0; zeros are skipped; a complex element with imaginary part
// 0 leaves as a double.
TEST_F(HcoefWalk, ExportHandsEachNonZeroElementOn) {
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(2));
  const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(2);
  const int xy = 4;  // (1, 1, 0) in the degree-2 table
  ASSERT_EQ(homog_test_row(2, xy), (std::vector<unsigned>{1, 1, 0}));
  for (int compact : {0, 1, 2}) {
    Hcoef b = compact ? hcoef_test_block(BH_ZDBL, {{2, 0}, {0, 5}}, compact, {xy, 5}, 6)
                      : Hcoef_cree(6, BH_ZDBL, 0);
    if (!compact) hcoef_test_put(b, xy, 2, 0);
    if (!compact) hcoef_test_put(b, 5, 0, 5);
    t_output_info info(3, xyz);
    for (uint64_t i = 0; i < info.expo.getsize(); ++i) info.expo[i] = 9;
    t_seen seen;
    EXPECT_EQ(coef_kindrec(b.kind).Hcoef_export[compact][1](ctx(), &b, 3, xyz, t, &seen, &info, record), 1);
    ASSERT_EQ(seen.expo.size(), 2u);
    EXPECT_EQ(seen.expo[0], (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(seen.kinds[0], BH_DBL);
    EXPECT_EQ(seen.expo[1], (std::vector<int>{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(seen.kinds[1], BH_ZDBL);
    Hcoef_free(&b);
  }
}

// The formatted term line of 2·x·y in a series of x, y, z; a write that
// fails at the third non-zero element leaves two complete lines and stops.
TEST_F(HcoefWalk, FormattedLines) {
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(2));
  const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(2);
  for (int j = 0; j < 3; ++j) xyz[j]->setrelativeindex(j);
  int exps[4] = {};
  Hcoef b = Hcoef_cree(6, BH_DBL, 0);
  hcoef_test_put(b, 4, 2);
  char buf[256] = {};
  FILE* f = fmemopen(buf, sizeof buf, "w");
  EXPECT_EQ(coef_kindrec(BH_DBL).Hcoef_saveF[0][1](&b, t, 3, xyz, 3, exps, f), 1);
  fclose(f);
  EXPECT_STREQ(buf, " 2     1   1   0    +2.0000000000000000E+00\n");
  // each line is 44 bytes: room for two and part of a third
  for (int i = 0; i < 6; ++i) hcoef_test_put(b, i, i + 1);
  char small[100] = {};
  f = fmemopen(small, sizeof small, "w");
  setvbuf(f, nullptr, _IONBF, 0);
  EXPECT_EQ(coef_kindrec(BH_DBL).Hcoef_saveF[0][1](&b, t, 3, xyz, 3, exps, f), 0);
  fclose(f);
  const std::string text(small, strnlen(small, sizeof small));
  EXPECT_EQ(text.substr(0, 88), " 2     0   0   2    +1.0000000000000000E+00\n 2     0   1   1    +2.0000000000000000E+00\n");
  EXPECT_EQ(text.find("+4.0"), std::string::npos);
  Hcoef_free(&b);
}

}  // namespace

namespace {
// A change of representation under a truncation of x to degree 1 keeps the
// term 5·x^2·y of a block: the expansion's products are whole.
TEST_F(HcoefWalk, ExpansionIgnoresTheTruncation) {
  ASSERT_TRUE(g_homoginfo.Hrequest_tab_exp(3));
  const int n = g_homoginfo.size(3);
  int rank = -1;
  for (int r = 0; r < n; ++r)
    if (homog_test_row(3, r) == std::vector<unsigned>{2, 1, 0}) rank = r;
  ASSERT_GE(rank, 0);
  Hcoef b = Hcoef_cree(n, BH_DBL, 0);
  hcoef_test_put(b, rank, 5);
  troncature g;
  cretronc_adr(&g, 1, xyz[0]);
  ctx()->setTronc(&g);
  coef p = expand(b, 3, BH_POLY, 3);
  ctx()->setTronc(nullptr);
  list_var_delete(g.variables);
  EXPECT_TRUE(same(p, monomial(5, 2, 1, 0)));
  Hcoef_free(&b);
}
}  // namespace

namespace {
// In the child, after the kernel's own start-up: a block of 16-bit residues
// 0, 5, 9 in x², xy, y² takes the kind-independent walks, compares and finds
// its largest residue through its own cells, refuses its formatted form, and
// meets a truncated product by a constant with run-time error 473, the block
// kept; nothing reaches an internal error (which would end the child with 1).
// The exit code names the failed check.
void check_residue_blocks(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  const int k = t_intmodcoef<unsigned short>::s_type;
  init_homogene(2, 3);
  if (k == BH_ZERO || !g_homoginfo.Hrequest_tab_exp(2)) exit(3);
  const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(2);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  x.setrelativeindex(0);
  y.setrelativeindex(1);
  // the residue kinds' storage comes with the modular layer: arrays of our own
  unsigned short rb[3] = {0, 5, 9}, rc[3] = {0, 5, 9};
  Hcoef b{rb, nullptr, 3, k, eBHTypeCompact_NO}, c{rc, nullptr, 3, k, eBHTypeCompact_NO};
  const t_coef_vtable& rec = coef_kindrec(k);
  if (rec.Hcoef_count(&b) != 2 || rec.Hcoef_imax(&b) != 2 || rec.Hcoef_cmp_egal[k](&b, &c) != 1) exit(10);
  rc[2] = 8;
  if (rec.Hcoef_cmp_egal[k](&b, &c) != 0) exit(11);
  t_variable const* cxy[2] = {&x, &y};
  t_output_info info(2, cxy);
  t_seen seen;
  if (rec.Hcoef_export[0][1](ctx, &b, 2, xy, t, &seen, &info, record) != 1 || seen.kinds != std::vector<int>{k, k})
    exit(12);
  for (int i = 0; i < 2; ++i) {
    const std::vector<unsigned> m = homog_test_row(2, i + 1);  // ranks 1 and 2 hold the residues
    if (seen.expo[i] != std::vector<int>{(int)m[0], (int)m[1], 0, 0}) exit(20 + i);
  }
  // the expansion is the one every kind holds
  for (int cp = 0; cp < 3; ++cp)
    for (int w = 1; w <= 2; ++w)
      if (rec.Hcoef_2modes[cp][w] != coef_kindrec(BH_ZERO).Hcoef_2modes[cp][w]) exit(15);
  int exps[3] = {};
  FILE* f = tmpfile();
  if (rec.Hcoef_saveF[0][1](&b, t, 2, xy, 2, exps, f) != 0 || ftell(f) != 0) exit(13);
  fclose(f);
  coef cst = coef_zero();
  cst.flag = (eBHTypeCoef)k;
  t_intmodcoef<unsigned short>::coef2type(cst) = 2;
  const int sel[2] = {1, 0};
  const unsigned e[2] = {1, 0};
  bool done = true;
  if (!raises(473, [&] { done = HmultrmonterC(ctx, &b, 2, t, &cst, sel, 2, e); }) || done || b.count != 3 ||
      b.kind != k || b.data != rb || rb[2] != 9)
    exit(14);
  exit(0);
}
}  // namespace

TEST(HcoefWalkDeathTest, ResidueBlocksNeverReachAnInternalError) { expect_child_passes(check_residue_blocks); }
