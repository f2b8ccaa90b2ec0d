// The vector dispatch table after start-up: which flags are vectors, creation
// by dimension, the elements as coefficients and back, assignment into ranges
// and through index vectors, sums, conversions between the machine modes and
// the defaults: numbered run-time errors where scripts reach them, an internal
// error where none can.
#include "numeric/vectors/vecnum_vtable.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using VecnumVtable = VecnumWorld;

// The cast is unchecked, so the caller must pass a t_constante; a vector passed here would be
// misread instead of failing the test.
double constant(const t_idcommon* c) { return coef2dbl(static_cast<const t_constante*>(c)->getcoef()); }

TEST_F(VecnumVtable, KindsAndCreationByDimension) {
  for (short f : {IDF_VECDBL, IDF_VECZDBL, IDF_VECZQUAD, IDF_VECQUAD, IDF_VECFPMP, IDF_VECZFPMP}) {
    t_vecnum probe(nullptr, f);
    EXPECT_TRUE(zlk_id_isvecnum(&probe)) << f;
  }
  // The predicate is narrower than the class family: an interval vector takes the same element
  // functions as the others, yet zlk_id_isvecnum answers false, so code guarded by it does not see
  // interval vectors.
  t_vecnumintdbl iv(nullptr, 1);
  EXPECT_FALSE(zlk_id_isvecnum(&iv));
  EXPECT_EQ(iv.getFlag(), t_intdbltype::flag);

  // Each triple is first index, last index and step. A vector must start at 1 with step 1 and hold
  // at least one element when a dimension is given, so 1..0, 2..5 and a step of 2 all give 583; a
  // second dimension gives 257 even though each one is valid alone.
  struct {
    std::vector<std::array<int, 3>> dims;
    int err;
  } const cases[] = {{{{1, 0, 1}}, 583}, {{{2, 5, 1}}, 583}, {{{1, 5, 2}}, 583}, {{{1, 2, 1}, {1, 2, 1}}, 257}};
  for (const auto& c : cases) {
    list_dim_tab* d = nullptr;
    // Each new node takes the list built so far as its tail, so walking the triples backwards
    // leaves the list in the order in which they are written.
    for (auto it = c.dims.rbegin(); it != c.dims.rend(); ++it) d = cree_dim_tab((*it)[0], (*it)[1], (*it)[2], d);
    EXPECT_TRUE(raises(c.err, [&] { EXPECT_EQ(zlk_vecnum_createdim(nullptr, IDF_VECDBL, (int)c.dims.size(), d), nullptr); }));
  }
  t_idcommon* v = zlk_vecnum_createdim(nullptr, IDF_VECZQUAD, 1, cree_dim_tab(1, 5, 1, nullptr));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->getFlag(), IDF_VECZQUAD);
  EXPECT_EQ(static_cast<t_vecnum*>(v)->getSize(), 5u);
  v->Vdelete();
  // No dimension at all is valid and gives an empty vector, unlike the explicit 1..0 above, which
  // is an error.
  v = zlk_vecnum_createdim(nullptr, IDF_VECDBL, 0, nullptr);
  EXPECT_EQ(static_cast<t_vecnum*>(v)->getSize(), 0u);
  v->Vdelete();
  EXPECT_EQ(g_zlk_id_vtable[IDF_VECDBL].createdim[NUMDBL], zlk_vecnum_createdim);
  EXPECT_EQ(g_zlk_id_vtable[IDF_VECQUAD].createdim[NUMQUAD], zlk_vecnum_createdim);
}

TEST_F(VecnumVtable, ElementsAsCoefficientsAndBack) {
  t_vecnumzdbl z(nullptr, 2);
  zlk_vecnum_coef2data(&z, 0, doublcomplcoef(1, 2));
  zlk_vecnum_coef2data(&z, 1, doublcoef(3));
  coef c = zlk_vecnum_data2coef(&z, 1);
  EXPECT_EQ(c.flag, BH_DBL);  // a zero imaginary part gives a real
  EXPECT_EQ(coef2dbl(c), 3.0);
  c = zlk_vecnum_data2coef(&z, 0);
  EXPECT_EQ(c.flag, BH_ZDBL);
  t_vecnumquad q(nullptr, 2);
  // Element 0 was never set, so this also relies on a new vector starting out as zeros. Zero has a
  // flag of its own: a reader that switches on the flag must handle BH_ZERO besides the machine
  // number flags.
  coef zero = zlk_vecnum_data2coef(&q, 0);
  EXPECT_EQ(zero.flag, BH_ZERO);
  // a coefficient that is no number stores nothing
  t_vecnumintdbl iv(nullptr, 1);
  EXPECT_TRUE(raises(485, [&] { zlk_vecnum_coef2data(&iv, 0, complcoef(complexe{1, 1})); }));
}

TEST_F(VecnumVtable, AssignmentIntoRangesAndIndexVectors) {
  t_vecnumdbl* v = vec({1, 2, 3, 4, 5, 6});
  t_accessor acc;
  // Positions count from 1 and the last one is included: 1 to 5 by 2 selects positions 1, 3 and 5,
  // exactly as many as the three values assigned.
  acc.setBorne(tabnum_borne{1, 5, 2, 1});
  // The final true hands the right-hand vector over. The test keeps no pointer to it, so the
  // assignment has to release it, on the failing calls below as well.
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(v->Vassign(&ctx, &acc, 1, vec({7, 8, 9}), true)); }));
  EXPECT_EQ(values(v), (std::vector<double>{7, 2, 8, 4, 9, 6}));
  // 1 to 4 by 2 selects only positions 1 and 3, two places for three values, hence error 130.
  acc.setBorne(tabnum_borne{1, 4, 2, 1});
  EXPECT_TRUE(raises(130, [&] { EXPECT_FALSE(v->Vassign(&ctx, &acc, 1, vec({7, 8, 9}), true)); }));
  // These constants live on the stack, so they may only be passed with false as the last argument;
  // handing them over would release memory that was never allocated on the heap.
  t_constante i(nullptr, doublcomplcoef(0, 1)), two(nullptr, doublcoef(2));
  acc.setBorne(tabnum_borne{1, 1, 1, 0});
  EXPECT_TRUE(raises(127, [&] { v->Vassign(&ctx, &acc, 1, &i, false); }));
  t_vecnumzdbl* zv = new t_vecnumzdbl(nullptr, 1);
  EXPECT_TRUE(raises(129, [&] { v->Vassign(&ctx, &acc, 1, zv, true); }));
  acc.setBorne(tabnum_borne{0, 1, 1, 0});
  EXPECT_TRUE(raises(125, [&] { v->Vassign(&ctx, &acc, 1, &two, false); }));
  acc.setBorne(tabnum_borne{1, 2, 0, 1});
  EXPECT_TRUE(raises(126, [&] { v->Vassign(&ctx, &acc, 1, &two, false); }));
  acc.setBorne(tabnum_borne{INT32_MIN, INT32_MIN, 1, 1});  // the whole vector
  EXPECT_TRUE(v->Vassign(&ctx, &acc, 1, &two, false));
  EXPECT_EQ(values(v), std::vector<double>(6, 2));

  // through an index vector: a constant, then a vector element-wise
  t_vecnumdbl* at = vec({6, 1});
  // The index vector holds positions from 1, stored as doubles: 6 and 1 name the last and the
  // first element.
  zlk_vecnum_affect_coef_vind(v, doublcoef(5), at);
  t_vecnumzdbl* target = new t_vecnumzdbl(nullptr, 3);
  t_vecnumdbl* src = vec({4, 9});
  EXPECT_EQ(values(v), (std::vector<double>{5, 2, 2, 2, 2, 5}));
  t_vecnumdbl* at2 = vec({3, 1});
  // Source element k goes to the position given by index element k: 4 lands at position 3, which
  // is get(2), and 9 at position 1, which is get(0).
  zlk_vecnum_affect_vind(target, src, at2);  // a real source into a complex vector
  EXPECT_TRUE(target->get(2).re == 4 && target->get(0).re == 9 && target->get(0).im == 0);
  for (t_idcommon* o : {(t_idcommon*)v, (t_idcommon*)at, (t_idcommon*)target, (t_idcommon*)src, (t_idcommon*)at2})
    o->Vdelete();
}

TEST_F(VecnumVtable, QueriesSumsAndExtraction) {
  // The sum is 1, then ten times 1e-16, then -1, exactly 1e-15. Near 1, doubles lie 2.2e-16 apart,
  // so a plain sum rounds each 1 + 1e-16 back to 1 and ends at 0.
  t_vecnumdbl* v = vec(std::vector<double>(12, 1e-16));
  v->set(0, 1.0);
  v->set(11, -1.0);
  t_idcommon* s = v->Vsum(&ctx, t_idcommon::esum_plain, false);
  EXPECT_EQ(constant(s), 0.0);
  s->Vdelete();
  s = v->Vsum(&ctx, t_idcommon::esum_kahan, false);
  // 1e-15 is about 4.5 spacings of the doubles above 1, which rounds to 5; taking 1 away leaves 5
  // * 2^-52 = 1.1102230246251565e-15, not 1e-15.
  EXPECT_EQ(constant(s), 1.1102230246251565e-15);
  s->Vdelete();
  // sorted by magnitude first: a copy is sorted, the vector stays
  // by increasing magnitude the small ones add up first; a copy is sorted
  s = v->Vsum(&ctx, t_idcommon::esum_sort, false);
  // 1 and -1 tie in magnitude, and in a plain running sum their order matters: adding -1 first
  // would round on the finer spacing below 1 and give about 9.99e-16. The expected value therefore
  // needs 1 to be added before -1.
  EXPECT_EQ(constant(s), 1.1102230246251565e-15);
  EXPECT_EQ(values(v)[0], 1.0);
  EXPECT_EQ(values(v)[11], -1.0);
  s->Vdelete();
  // a complex vector sorts by its moduli; a handed-over one is summed and released
  auto* z = new t_vecnumzdbl(nullptr, 12);
  for (uint32_t k = 0; k < 12; ++k) z->set(k, complexe{values(v)[k], 0});
  s = z->Vsum(&ctx, t_idcommon::esum_sort, true);
  EXPECT_EQ(constant(s), 1.1102230246251565e-15);
  s->Vdelete();
  EXPECT_TRUE(raises(22, [&] { EXPECT_EQ((unsigned)v->Vsize(1, 0), 4294967295u); }));
  EXPECT_EQ(v->Vsize(0, 0), 12);
  // Set to true first, so that the check after the failed call proves that the call itself writes
  // false.
  bool isnew = true;
  EXPECT_TRUE(raises(593, [&] { EXPECT_EQ(v->Vextract_multipledim(&ctx, nullptr, isnew), nullptr); }));
  EXPECT_FALSE(isnew);
  t_idcommon* e = v->Vextract_singlevalue(&ctx, 12, isnew);
  EXPECT_EQ(constant(e), -1.0);
  e->Vdelete();
  EXPECT_TRUE(raises(154, [&] { EXPECT_EQ(v->Vextract_singlevalue(&ctx, 13, isnew), nullptr); }));
  // INT32_MIN as the last index leaves the range open, so it runs from position 11 to the end, two
  // elements here.
  e = v->Vextract_multiplevalues(&ctx, tabnum_borne{11, INT32_MIN, 1, 1}, isnew);
  EXPECT_TRUE(isnew);
  EXPECT_EQ(values(static_cast<t_vecnum*>(e)), (std::vector<double>{1e-16, -1}));
  e->Vdelete();
  v->Vdelete();
  t_vecnumdbl* p = vec({2, 3, 4});
  EXPECT_EQ(coef2dbl(zlk_vecnum_prod(p)), 24.0);
  p->Vdelete();
}

// A vector as a one-dimensional script array of constants; empty is error 424.
TEST_F(VecnumVtable, VectorsBecomeArrays) {
  t_vecnumdbl* v = vec({0, 2.5});
  auto* a = static_cast<t_tableau*>(v->Vvnum2dim1());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getdim1(), 2);
  ASSERT_EQ(a->getid(0)->getFlag(), IDF_CONSTANTE);
  EXPECT_EQ(static_cast<const t_constante*>(a->getid(0))->getcoef().flag, BH_ZERO);
  EXPECT_EQ(constant(a->getid(1)), 2.5);
  a->Vdelete();
  t_vecnumdbl e(nullptr, 0);
  EXPECT_TRUE(raises(424, [&] { EXPECT_EQ(e.Vvnum2dim1(), nullptr); }));
  v->Vdelete();
}

TEST_F(VecnumVtable, ConversionsBetweenTheMachineModes) {
  t_vecnumdbl* v = vec({1, 2});
  t_idcommon* z = vecnum_vtable_convert_tovnum_dbl(&ctx, v, false);
  EXPECT_EQ(z->getFlag(), IDF_VECZDBL);
  EXPECT_EQ(values(v), (std::vector<double>{1, 2}));  // kept
  // The conversion table is indexed by the target kind first and the source kind second.
  EXPECT_EQ(g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECDBL], vecnum_vtable_convert_tovnum_dbl);

  // read in the quad mode, a double vector is a quad copy
  ctx.setModenum(NUMQUAD);
  absrun_enum tag;
  // Vgetvalue makes a new object only when the vector's kind does not fit the current mode;
  // otherwise it returns the vector itself, as the later call in double mode shows. A caller must
  // compare the pointers before releasing the result.
  t_idcommon* q = v->Vgetvalue(&ctx, tag);
  ASSERT_NE(q, v);
  EXPECT_EQ(q->getFlag(), IDF_VECQUAD);
  EXPECT_EQ(values(static_cast<t_vecnum*>(q)), (std::vector<double>{1, 2}));
  t_idcommon* zq = z->Vupdatevalue(&ctx, false);  // consumes z
  EXPECT_EQ(zq->getFlag(), IDF_VECZQUAD);
  ctx.setModenum(NUMDBL);
  EXPECT_EQ(v->Vgetvalue(&ctx, tag), v);
  // expi of a handed-over complex vector is computed in place
  t_vecnum* e = zlk_vecnum_expi(static_cast<t_vecnum*>(zq), 1);
  EXPECT_EQ(e, zq);
  t_vecnum* ei = zlk_vecnum_expi(v, 0);
  EXPECT_EQ(ei->getFlag(), IDF_VECZDBL);
  EXPECT_EQ(static_cast<t_vecnumzdbl*>(ei)->get(0).re, std::cos(1.0));
  // z is missing because Vupdatevalue consumed it, and zq because e is the same object; adding
  // either would release it twice.
  for (t_idcommon* o : {(t_idcommon*)v, q, (t_idcommon*)e, (t_idcommon*)ei}) o->Vdelete();
}

TEST_F(VecnumVtable, DefaultsAScriptReachesAreRunTimeErrors) {
  // the records of kinds not built yet, the last one too: a vector of no
  // registered kind reads as no conversion, and arithmetic entries take the
  // operators' numbers
  for (const int unused : {40, int(ZLK_VECNUM_NBKIND) - 1}) {
    t_vecnumdbl v(nullptr, 2);
    const t_vecnum_vtable& r = g_zlk_vecnum_vtable[unused];
    EXPECT_TRUE(raises(582, [&] { EXPECT_EQ(r.modenum_convertcopy[IDF_VECDBL](&v), nullptr); }));
    EXPECT_TRUE(raises(205, [&] { r.add_coef[BH_DBL](&v, &v, doublcoef(1)); }));
    EXPECT_TRUE(raises(204, [&] { r.coef_sub[BH_DBL](&v, doublcoef(1), &v); }));
    EXPECT_TRUE(raises(208, [&] { r.pow_coef[BH_DBL](&v, &v, doublcoef(1)); }));
    EXPECT_TRUE(raises(485, [&] { r.sum_normal(&v); }));
    EXPECT_TRUE(raises(485, [&] { EXPECT_EQ(r.init_vnumr(doublcoef(0), doublcoef(1), doublcoef(1)), nullptr); }));
    t_vecnumdbl* owned = vec({1});
    EXPECT_TRUE(raises(485, [&] { EXPECT_EQ(r.expi(owned, 1), nullptr); }));  // released
  }
}

// The unbuilt records start as one record of defaults, yet each is its own: a
// write into one shows in no other.
TEST_F(VecnumVtable, UnbuiltRecordsAreCopiesOfTheDefaults) {
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  const int last = ZLK_VECNUM_NBKIND - 1;
  for (int k : {41, last}) EXPECT_EQ(memcmp(&t[k], &t[40], sizeof t[40]), 0) << k;
  const auto dflt = t[40].sum_normal;
  // Without this difference the write below would change nothing, and the checks on the other
  // records would pass even if they shared storage.
  ASSERT_NE(t[IDF_VECDBL].sum_normal, dflt);
  t[40].sum_normal = t[IDF_VECDBL].sum_normal;
  EXPECT_EQ(t[41].sum_normal, dflt);
  EXPECT_EQ(t[last].sum_normal, dflt);
  // The table is filled once per process, so a changed entry would leak into later tests. The
  // checks before this line are EXPECT, which do not leave the function, so the entry is restored
  // even when they fail.
  t[40].sum_normal = dflt;
}

TEST_F(VecnumVtable, UnfilledCreationIsAnInternalError) {
  // The threadsafe style runs the test binary anew for the child process instead of continuing
  // from a bare fork, which matters once other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(g_zlk_vecnum_vtable[40].new_vecnum(nullptr, 1), testing::ExitedWithCode(1),
              "vecnum_vtable_default_new_vecnum");
}

TEST_F(VecnumVtable, RangesAndTheIntegral) {
  // The counts agree with truncating (b - a) / s + 1 in doubles. 0.3 / 0.1 is 2.9999999999999996,
  // so three elements, and 0.3 is left out. For b = 2 - 2^-52 the quotient plus 1 rounds up to 3,
  // so the result contains 2, just past b.
  struct {
    double a, b, s;
    std::vector<double> want;
  } const ranges[] = {
      {1, 0, -0.25, {1, 0.75, 0.5, 0.25, 0}},
      {2, 2, 1, {2}},
      {0, 0.3, 0.1, {0, 0.1, 0.2}},
      {0, 1, 0.3, {0, 0.3, 0.6, 0.8999999999999999}},
      {0, 2 - std::ldexp(1.0, -52), 1, {0, 1, 2}},
      {0, 5, 2, {0, 2, 4}},
  };
  for (const auto& c : ranges) {
    t_vecnumdbl* v = tabnum_reel_init(c.a, c.b, c.s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(values(v), c.want) << c.a << " " << c.b << " " << c.s;
    v->Vdelete();
  }
  // The same bounds give one element fewer than in the double version: the quad count does not
  // round up to 2, so the range stops at 1.
  t_vecnumquad* q = tabnum_quad_init(0, 2 - std::ldexp(1.0, -52), 1);
  EXPECT_EQ(values(q), (std::vector<double>{0, 1}));
  q->Vdelete();
  t_vecnumdbl* tenth = tabnum_reel_init(0, 1, 0.1);
  EXPECT_EQ(tenth->getSize(), 11u);
  // Pins how elements are computed: 8 * 0.1 is 0.8 in doubles, while adding 0.1 eight times gives
  // 0.7999999999999999. A running sum would fail here.
  EXPECT_EQ(tenth->get(8), 0.8);
  tenth->Vdelete();
  // The step must be nonzero and point from a to b; NaN in a bound or the step is refused, and so
  // is a count such as 1e10 + 1, beyond 32 bits.
  struct {
    double a, b, s;
    int err;
  } const bad[] = {{0, 1, 0, 246}, {0, 1, -1, 245}, {1, 0, 1, 244}, {NAN, 1, 1, 375}, {0, 1, NAN, 375},
                   {0, 1e10, 1, 375}};
  for (const auto& c : bad) {
    EXPECT_TRUE(raises(c.err, [&] { EXPECT_EQ(tabnum_reel_init(c.a, c.b, c.s), nullptr); })) << c.err;
    EXPECT_TRUE(raises(c.err, [&] { EXPECT_EQ(tabnum_quad_init(c.a, c.b, c.s), nullptr); })) << c.err;
  }
  t_vecnum* r = tabnum_vnumr_init(&ctx, nullptr, doublcoef(0), doublcoef(1), doublcoef(0.25));
  EXPECT_EQ(r->getSize(), 5u);
  r->Vdelete();

  t_vecnumdbl* v = vec({1, 2, 3});
  // The second argument is a change in length, not the new length: 3 + 2 gives five elements, the
  // added ones zero. Below, 5 - 7 would be negative and stops at 0.
  tabnum_reel_resizecopy(v, 2);
  EXPECT_EQ(values(v), (std::vector<double>{1, 2, 3, 0, 0}));
  tabnum_reel_resizecopy(v, -7);
  EXPECT_EQ(v->getSize(), 0u);
  v->Vdelete();

  // Samples of x squared at 0, 0.25 up to 1, whose integral is 1/3. Trapezoids would give 0.34375,
  // so the expected value also shows that a rule exact for squares is used. n comes back as the
  // number of samples.
  t_vecnumdbl* sq = vec({0, 0.0625, 0.25, 0.5625, 1});
  int n = 0;
  coef c = g_zlk_vecnum_vtable[IDF_VECDBL].integral(sq, doublcoef(0.25), n, t_idcommon::esum_plain, 2);
  EXPECT_EQ(coef2dbl(c), 0.3333333333333333);
  EXPECT_EQ(n, 5);
  sq->Vdelete();
}

}  // namespace
