// Blocks brought to a numeric mode: every kind in every mode converts as its
// numbers convert one by one (or fails as they do, with error 692), keeping
// count, compaction and positions; the cells written for one pair; kind-5
// values through the table.
#include <gtest/gtest.h>
#include "blocks/core/hadd.h"
#include <cmath>
#include <random>
#include "blocks/core/hcoef_extract.h"
#include "blocks/cells/hcoef_modenum.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "numbers/modes/modes.h"
#include "blocks/hcoef_kernels_testing.h"
#include "runtime/standin.h"

namespace {

// The value of a converted number, read as a complex double.
complexe value(const coef& c) {
  if (zlk_iszero(c)) return {0, 0};
  Hcoef one = Hcoef_cree(1, c.flag, 0);
  Haddbloccst(&one, 0, &c);
  const complexe z = hcoef_test_get(one, 0);
  Hcoef_free(&one);
  return z;
}

Hcoef convert(const Hcoef& b, t_eModeNum m, bool* ok) {
  Hcoef d;
  *ok = modenum_convertcopy_Hcoef(1, &d, &b, m);
  return d;
}

}  // namespace

// Random blocks of every kind, dense and compacted, in modes NUMDBL to
// NUMQUADINT: where every number converts, the block holds the converted
// values in the kind of their sum; where one does not, the block fails too
// with error 692 and nothing is left in the destination.
TEST(HcoefModenum, EveryKindConvertsAsItsNumbers) {
  hcoef_test_tables();
  std::mt19937 g(4102);
  std::uniform_int_distribution<int> d(-4, 4);
  for (int k : hcoef_test_kinds())
    for (int m = NUMDBL; m <= NUMQUADINT; ++m) {
      SCOPED_TRACE(k * 100 + m);
      const int compact = (k + m) % 3;
      std::vector<t_hcoef_testval> v;
      std::vector<int> pos;
      for (int i = 0; i < 6; ++i) {
        v.push_back({d(g), hcoef_test_iscplx(k) && i % 2 ? d(g) : 0});
        pos.push_back(3 * i + 1);
      }
      Hcoef b = hcoef_test_block(k, v, compact, pos, 20);
      std::vector<coef> want;
      bool numbers_ok = true;
      for (int i = 0; i < b.count; ++i)
        numbers_ok &= !raises(692, [&] { want.push_back(modenum_convertcopy((t_eModeNum)m, Hextract(&b, i))); });
      bool ok = false;
      Hcoef c{};
      if (numbers_ok) {
        EXPECT_TRUE(quiet([&] { c = convert(b, (t_eModeNum)m, &ok); }));
        ASSERT_TRUE(ok);
        EXPECT_EQ(c.count, b.count);
        EXPECT_EQ(c.compact, b.compact);
        if (compact) {
          EXPECT_NE(c.index, b.index);
        }
        for (int i = 0; compact && i <= b.count; ++i) EXPECT_EQ(hcoef_test_pos(c, i), hcoef_test_pos(b, i));
        int sum = 0;
        for (const coef& w : want)
          if (!zlk_iszero(w)) sum = sum ? coef_kindrec(sum).Hcoef_getaddtype[w.flag]((eBHTypeCoef)sum, w.flag) : w.flag;
        // a block the mode leaves in its kind keeps it (GMP rationals that
        // happen to be integers stay rationals, as machine rationals become)
        if (sum) {
          EXPECT_TRUE(c.kind == sum || c.kind == b.kind || (b.kind == BH_RAT && c.kind == BH_RATMP))
              << c.kind << " " << sum;
        }
        for (int i = 0; i < b.count; ++i) EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(c, i), value(want[i]))) << i;
        Hcoef_free(&c);
      } else {
        EXPECT_TRUE(raises(692, [&] { c = convert(b, (t_eModeNum)m, &ok); }));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(c.kind == 0 && !c.data && !c.index);
      }
      for (coef& w : want) annulcoef(&w);
      // the source is as it was
      for (int i = 0; i < b.count; ++i)
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, i), {(double)v[i].re, (double)v[i].im}));
      Hcoef_free(&b);
    }
}

// The pairs written for one conversion: exact rationals truncated toward zero
// into doubles, doubles kept in the exact mode, MPC parts rounded to nearest
// (an infinite part past the double range), MPFR to the nearest double.
TEST(HcoefModenum, PairCells) {
  hcoef_test_tables();
  bool ok = false;
  Hcoef q = Hcoef_cree(2, BH_RATMP, 1);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 0), 1, 3);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 1), -1, 10);
  Hcoef d = convert(q, NUMDBL, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(d.kind, BH_DBL);
  EXPECT_EQ(static_cast<double*>(d.data)[0], 1.0 / 3);  // the nearest double lies below 1/3
  EXPECT_EQ(static_cast<double*>(d.data)[1], -std::nextafter(0.1, 0.0));  // truncated, not the nearest
  EXPECT_EQ(hcoef_test_pos(d, 2), 2);  // the sentinel the caller copied
  Hcoef_free(&d);
  // freeing the destination leaves the source's index array
  EXPECT_EQ(hcoef_test_pos(q, 2), 2);

  Hcoef x = hcoef_test_block(BH_DBL, {{3, 0}});
  static_cast<double*>(x.data)[0] = 0.1;
  Hcoef y = convert(x, NUMRATMP, &ok);
  EXPECT_EQ(y.kind, BH_DBL);
  EXPECT_EQ(static_cast<double*>(y.data)[0], 0.1);

  Hcoef z = Hcoef_cree(1, BH_ZFPMP, 0);
  mpc_set_d_d(hcoef_elem<__mpc_struct(*)[1]>(z.data, 0), 1.0, 2.0, MPC_RNDNN);
  mpfr_mul_2si(mpc_realref(hcoef_elem<__mpc_struct(*)[1]>(z.data, 0)),
               mpc_realref(hcoef_elem<__mpc_struct(*)[1]>(z.data, 0)), 5000, MPFR_RNDN);
  Hcoef zc = convert(z, NUMDBL, &ok);
  ASSERT_EQ(zc.kind, BH_ZDBL);
  EXPECT_TRUE(std::isinf(static_cast<complexe*>(zc.data)[0].re));
  EXPECT_EQ(static_cast<complexe*>(zc.data)[0].im, 2.0);

  // MPFR into the double mode, a pair no cell of its own serves
  Hcoef f = Hcoef_cree(1, BH_FPMP, 0);
  mpfr_set_si(hcoef_elem<__mpfr_struct(*)[1]>(f.data, 0), 1, MPFR_RNDN);
  mpfr_div_ui(hcoef_elem<__mpfr_struct(*)[1]>(f.data, 0), hcoef_elem<__mpfr_struct(*)[1]>(f.data, 0), 3, MPFR_RNDN);
  Hcoef fd = convert(f, NUMDBL, &ok);
  ASSERT_EQ(fd.kind, BH_DBL);
  EXPECT_EQ(static_cast<double*>(fd.data)[0], mpfr_get_d(hcoef_elem<__mpfr_struct(*)[1]>(f.data, 0), MPFR_RNDN));

  // exact rationals into the interval mode enclose their value
  Hcoef qi = convert(q, NUMDBLINT, &ok);
  ASSERT_EQ(qi.kind, BH_INTDBL);
  const t_dbiasinterval& third = static_cast<t_dbiasinterval*>(qi.data)[0];
  EXPECT_LT(third.inf, third.sup);
  EXPECT_LE(third.inf, 1.0 / 3);
  EXPECT_GE(third.sup, 1.0 / 3);

  // an empty block gives an empty block of the destination kind
  Hcoef e = Hcoef_cree(0, BH_RATMP, 1);
  Hcoef ed = convert(e, NUMDBL, &ok);
  EXPECT_TRUE(ok && ed.kind == BH_DBL && ed.count == 0 && ed.compact == 1);
  for (Hcoef* h : {&q, &x, &y, &z, &zc, &f, &fd, &qi, &e, &ed}) Hcoef_free(h);
}

// A kind-5 value through the table: the mode's conversion reaches its blocks.
TEST(HcoefModenum, BlockSeriesThroughTheTable) {
  hcoef_test_tables();
  Hterme* s = Hterme_create(0, 1);
  s->tab[0] = Hcoef_cree(1, BH_RATMP, 0);
  s->tab[1] = Hcoef_cree(2, BH_RATMP, 0);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(s->tab[1].data, 1), 1, 4);
  t_variable* vars[2] = {};
  coef c = Hpoly_coef(Hpoly{Hvar_copy(vars, 2), s, 2});
  coef d = modenum_convertcopy(NUMDBL, c);
  ASSERT_EQ(d.flag, BH_HOMOG);
  const Hcoef& b = coef_hpoly(d).serie->tab[1];
  EXPECT_EQ(b.kind, BH_DBL);
  EXPECT_EQ(static_cast<double*>(b.data)[1], 0.25);
  modenum_convert(NUMFPMP, &c);
  EXPECT_EQ(coef_hpoly(c).serie->tab[1].kind, BH_FPMP);
  annulcoef(&c);
  annulcoef(&d);
}

// A d'Alembert value converts block by block too, in place and by copy, and
// keeps its class; one whose numbers the mode cannot take is kept, after 692.
TEST(HcoefModenum, DalembertSeriesThroughTheTable) {
  hcoef_test_tables();
  Hterme* s = Hterme_create(1, 2);
  s->tab[1] = hcoef_test_block(BH_RATMP, {{0, 0}, {3, 0}}, 1, {0, 2}, 3);
  t_variable* vars[2] = {};
  coef c = coef_zero();
  c.flag = BH_HDAL;
  coef2type<HDALcoef>(c) = HDALcoef{Hvar_copy(vars, 2), s, 2, 1, -2};
  coef d = modenum_convertcopy(NUMDBL, c);
  for (const coef* x : {&c, &d}) {
    ASSERT_EQ(x->flag, BH_HDAL);
    EXPECT_EQ(coef2type<HDALcoef>(*x).parity, 1);
    EXPECT_EQ(coef2type<HDALcoef>(*x).altsum, -2);
  }
  EXPECT_NE(coef2type<HDALcoef>(d).var, coef2type<HDALcoef>(c).var);
  const Hcoef& b = coef2type<HDALcoef>(d).serie->tab[1];
  EXPECT_EQ(b.kind, BH_DBL);
  EXPECT_EQ(b.compact, 1);
  EXPECT_EQ(hcoef_test_pos(b, 1), 2);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 1), {3, 0}));
  EXPECT_EQ(coef2type<HDALcoef>(c).serie->tab[1].kind, BH_RATMP);  // the source as it was
  modenum_convert(NUMFPMP, &c);
  ASSERT_EQ(c.flag, BH_HDAL);
  EXPECT_EQ(coef2type<HDALcoef>(c).altsum, -2);
  EXPECT_EQ(coef2type<HDALcoef>(c).serie->tab[1].kind, BH_FPMP);
  // an interval has no MPFR form
  Hterme* t = Hterme_create(1, 1);
  t->tab[0] = hcoef_test_block(BH_INTDBL, {{1, 0}, {2, 0}});
  coef e = coef_zero();
  e.flag = BH_HDAL;
  coef2type<HDALcoef>(e) = HDALcoef{Hvar_copy(vars, 2), t, 2, 0, 1};
  coef f = coef_zero();
  ASSERT_FALSE(modenum_converts(BH_INTDBL, NUMFPMP));
  EXPECT_TRUE(raises(692, [&] { f = modenum_convertcopy(NUMFPMP, e); }));
  ASSERT_EQ(f.flag, BH_HDAL);
  EXPECT_EQ(coef2type<HDALcoef>(f).altsum, 1);
  EXPECT_EQ(coef2type<HDALcoef>(f).serie->tab[0].kind, BH_INTDBL);
  for (coef* x : {&c, &d, &e, &f}) annulcoef(x);
}
