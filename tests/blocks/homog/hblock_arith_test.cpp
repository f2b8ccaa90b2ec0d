// Sums and products of block series, checked against the same computation on
// monomials (exponent vector -> value) read back through the exponent tables.
// The cells of double and complex-double blocks that have not landed yet (kind
// rules, zero tests, extraction) are stored here as the registrations will
// store them; the others (storage, conversions, compaction, sums, products by
// numbers, the block products) are the real ones.
#include <gtest/gtest.h>
#include <complex>
#include <map>
#include <memory>
#include <random>
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_addcompact.h"
#include "blocks/cells/hcoef_compact.h"
#include "blocks/registers/hcoef_cplxregister.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/hmul_dense.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/hcoef_testing.h"
#include "blocks/homog_testing.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/trunc/trunc.h"
#include "parallel/sched_fixture.h"

namespace {

typedef std::complex<double> cd;
typedef std::map<std::vector<unsigned>, cd> t_mono;

int pos_of(const void* index, int compact, int i) {
  if (compact == 1) return static_cast<const uint16_t*>(index)[i];
  if (compact == 2) return (int)static_cast<const uint32_t*>(index)[i];
  return i;
}
template <class E>
cd val(const E& e) {
  if constexpr (std::is_same_v<E, complexe>) return {e.re, e.im};
  else return {e, 0.0};
}
template <class E>
void put(E& e, cd v) {
  if constexpr (std::is_same_v<E, complexe>) e = complexe{v.real(), v.imag()};
  else e = v.real();
}
cd elem(const Hcoef& b, int i) {
  return b.kind == BH_ZDBL ? val(static_cast<const complexe*>(b.data)[i]) : val(static_cast<const double*>(b.data)[i]);
}
cd cstval(const coef* c) {
  if (c->flag == BH_ZDBL) return val(coef2type<complexe>(*c));
  return c->flag == BH_DBL ? cd(coef2type<double>(*c), 0) : cd(0, 0);
}

// ---- the test cells ----
eBHTypeCoef meet(eBHTypeCoef a, eBHTypeCoef b) { return a == BH_ZDBL || b == BH_ZDBL ? BH_ZDBL : BH_DBL; }
void supzero_an(Hcoef* b, int* nonzero, int* nonreal) {
  *nonzero = *nonreal = 0;
  for (int i = 0; i < b->count; ++i) {
    const cd v = elem(*b, i);
    *nonzero |= v != cd(0, 0);
    *nonreal |= v.imag() != 0;
  }
}
coef extractcopy(const Hcoef* b, int i) {
  const cd v = elem(*b, i);
  if (v == cd(0, 0)) return coef_zero();
  return b->kind == BH_ZDBL ? complcoef(complexe{v.real(), v.imag()}) : doublcoef(v.real());
}
// The records of kinds 0, 2 and 3 with the cells of the test, put back after.
struct t_arith_cells {
  struct t_kinds {
    // the kinds' own cells (a stored coefficient is released through them),
    // before the storage cells, and before the block products are kept: the
    // kinds' start-up registers some, once in the process, and they must be
    // there again for the tests that run after these
    t_kinds() { hcoef_test_tables(); }
  } kinds;
  t_mul2bloc_keep products;
  t_hcoef_test_cells storage;
  t_hcoef_saved_records saved{{BH_ZERO, BH_DBL, BH_ZDBL}};
  t_arith_cells() {
    for (int k : {BH_DBL, BH_ZDBL}) {
      hcoef_elemkernels_numbercells(k);
      hcoef_compact_numbercells(k);
      hcoef_addcompact_numbercells(k);
      t_coef_vtable& r = g_zlk_coef_vtable[k];
      r.Hcoef_supzero_an = supzero_an;
      r.Hcoef_extractcopy = extractcopy;
      for (int o : {BH_DBL, BH_ZDBL}) {
        r.Hcoef_getmultype[o] = meet;
        r.Hcoef_getaddtype[o] = meet;
      }
    }
    gc_BHReel[BH_DBL] = BH_DBL;
    gc_BHReel[BH_ZDBL] = BH_DBL;
    HDALmul2bloc_init();
    // sums, conversions, products by numbers and block products as registered
    hcoef_cplxkernels_numbercells(BH_DBL);
    hcoef_cplxkernels_numbercells(BH_ZDBL);
  }
  ~t_arith_cells() {
    HDALmul2bloc_init();
  }
};

// ---- series <-> monomials ----
t_mono monomials(const Hterme* s) {
  t_mono m;
  if (!s) return m;
  for (int d = s->degmin; d <= s->degmax; ++d) {
    const Hcoef& b = s->tab[d - s->degmin];
    if (!b.data) continue;
    EXPECT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
    for (int i = 0; i < b.count; ++i) {
      const cd v = elem(b, i);
      if (v != cd(0, 0)) m[homog_test_row(d, pos_of(b.index, b.compact, i))] += v;
    }
  }
  return m;
}
t_mono sum(const t_mono& a, const t_mono& b) {
  t_mono r = a;
  for (auto& [e, v] : b) r[e] += v;
  std::erase_if(r, [](auto& p) { return p.second == cd(0, 0); });
  return r;
}
t_mono product(const t_mono& a, const t_mono& b) {
  t_mono r;
  for (auto& [ea, va] : a)
    for (auto& [eb, vb] : b) {
      std::vector<unsigned> e(ea.size());
      for (size_t k = 0; k < e.size(); ++k) e[k] = ea[k] + eb[k];
      r[e] += va * vb;
    }
  std::erase_if(r, [](auto& p) { return p.second == cd(0, 0); });
  return r;
}

// A random series over degrees [lo, hi] with small integer elements (sums and
// products stay exact), some blocks empty, some complex, some compacted.
Hterme* random_series(std::mt19937& g, t_cctx* ctx, int lo, int hi) {
  Hterme* s = Hterme_create(lo, hi);
  for (int d = lo; d <= hi; ++d) {
    if (d != lo && d != hi && g() % 4 == 0) continue;
    const int kind = g() % 3 == 0 ? BH_ZDBL : BH_DBL;
    const int n = g_homoginfo.size(d);
    Hcoef& b = Hterme_at(s, d);
    b = Hcoef_cree(n, kind, eBHTypeCompact_NO);
    for (int i = 0; i < n; ++i) {
      if (g() % 3 == 0) continue;  // zeros, so that compaction pays
      const cd v((int)(g() % 7) - 3, kind == BH_ZDBL ? (int)(g() % 5) - 2 : 0);
      if (kind == BH_ZDBL) put(static_cast<complexe*>(b.data)[i], v);
      else put(static_cast<double*>(b.data)[i], v);
    }
    if (g() % 2) {
      ctx->setHomog_Compact(1);
      Hcompact_compress(ctx, &b);
      ctx->setHomog_Compact(0);
    }
  }
  return s;
}

// Block by block equal: same range, kinds and elements.
void expect_same(const Hterme* a, const Hterme* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (!a) return;
  ASSERT_EQ(a->degmin, b->degmin);
  ASSERT_EQ(a->degmax, b->degmax);
  for (int i = 0; i < a->getlen(); ++i) {
    ASSERT_EQ(a->tab[i].kind, b->tab[i].kind);
    ASSERT_EQ(a->tab[i].count, b->tab[i].count);
    for (int k = 0; k < a->tab[i].count; ++k) ASSERT_EQ(elem(a->tab[i], k), elem(b->tab[i], k));
  }
}

struct t_cpus {
  int saved = zlk_get_gcpu();
  t_cpus() { zlk_set_gcpu(4); }
  ~t_cpus() { zlk_set_gcpu(saved); }
};
int no_fraction_rules() { return 0; }

class HomogArith : public ::testing::Test {
 protected:
  t_arith_cells cells;
  std::unique_ptr<t_homog_state> st;
  t_cpus cpus;
  void declare(int nvar, int degmax) {
    st.reset();
    st = std::make_unique<t_homog_state>(nvar, degmax);
    zlk_cctx_setfractionsimplify(no_fraction_rules);
    zlk_test_scheduler();
  }
  t_cctx* ctx() { return &st->tc.ctx; }
  void TearDown() override { st.reset(); }
};

// Sums of random series equal the sums of their monomials, whatever the
// ranges, kinds and compactions meet; every result is cleaned at both ends.
TEST_F(HomogArith, SumsAgreeWithMonomialSums) {
  std::mt19937 g(47);
  for (int nvar = 1; nvar <= 4; ++nvar) {
    declare(nvar, 10);
    for (int round = 0; round < 25; ++round) {
      const int a0 = g() % 5, a1 = a0 + g() % 4, b0 = g() % 5, b1 = b0 + g() % 4;
      Hterme *a = random_series(g, ctx(), a0, a1), *b = random_series(g, ctx(), b0, b1);
      if (round % 5 == 0) {  // cancellations: b holds -a on its own degrees
        hfree_terme(b);
        b = copyHterme(a);
        coef m1 = doublcoef(-1.0);
        ASSERT_TRUE(Hmultermecst(b, &m1));
      }
      const t_mono want = sum(monomials(a), monomials(b));
      bool failed = false;
      Hterme* r = Hadd2terme(a, b, &failed);
      ASSERT_FALSE(failed);
      EXPECT_EQ(monomials(r), want) << nvar << " " << round;
      if (r) {
        EXPECT_NE(Hterme_at(r, r->degmin).data, nullptr);
        EXPECT_NE(Hterme_at(r, r->degmax).data, nullptr);
      } else {
        EXPECT_TRUE(want.empty());
      }
      hfree_terme(r);
    }
  }
}

// Products of random series equal the products of their monomials, and the
// parallel run equals the sequential one block by block.
TEST_F(HomogArith, ProductsAgreeWithMonomialProductsSequentialAndParallel) {
  std::mt19937 g(4747);
  for (int nvar = 1; nvar <= 4; ++nvar) {
    declare(nvar, 14);
    for (int round = 0; round < 12; ++round) {
      const int a0 = g() % 4, a1 = a0 + g() % 4, b0 = g() % 4, b1 = b0 + g() % 4;
      Hterme *a = random_series(g, ctx(), a0, a1), *b = random_series(g, ctx(), b0, b1);
      const t_mono want = product(monomials(a), monomials(b));
      bool ok = false;
      ctx()->setModenum(NUMDBL);
      ASSERT_TRUE(ctx()->couldbeparallel());
      Hterme* par = Hmulterme(ctx(), a, b, Hmulcb_homog(), &ok);
      ASSERT_TRUE(ok);
      ctx()->setModenum(NUMDBLINT);  // the interval modes run sequentially
      ASSERT_FALSE(ctx()->couldbeparallel());
      Hterme* seq = Hmulterme(ctx(), a, b, Hmulcb_homog(), &ok);
      ctx()->setModenum(NUMDBL);
      ASSERT_TRUE(ok);
      EXPECT_EQ(monomials(par), want) << nvar << " " << round;
      expect_same(par, seq);
      // the fused form into a destination compacted earlier, setting now 0
      Hterme* d = random_series(g, ctx(), 0, 2);
      ctx()->setHomog_Compact(1);
      Hcompact_compressterme(ctx(), d);
      ctx()->setHomog_Compact(0);
      const t_mono dwant = sum(monomials(d), want);
      ASSERT_TRUE(Hterme_fmaccnotr(ctx(), d, a, b, Hmulcb_homog()));
      EXPECT_EQ(monomials(d), dwant);
      for (Hterme* s : {a, b, par, seq, d}) hfree_terme(s);
    }
  }
}

// A caller's flag 0 runs the product whole on the caller, the flag 1 lets it
// share its degrees (every split worth the workers here): the same blocks
// either way, tasks posted only for the flag 1.
TEST_F(HomogArith, CallersFlagDecidesTheWorkers) {
  std::mt19937 g(9191);
  declare(2, 14);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  ctx()->setModenum(NUMDBL);
  const bool dense = g_zlk_hmul_dense;
  g_zlk_hmul_dense = false;  // the degree loop itself, not the packed product
  VELTA_setgrain(0);
  for (int round = 0; round < 4; ++round)
    for (int par : {1, 0}) {
      Hterme *a = random_series(g, ctx(), 0, 5), *b = random_series(g, ctx(), 1, 6);
      bool ok = false;
      Hterme* want = Hmulterme(ctx(), a, b, Hmulcb_homog(), &ok);
      ASSERT_TRUE(ok);
      coef ca = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), a, 2}), cb = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), b, 2});
      coef d = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), copyHterme(want), 2});
      const long before = VELTA_postedtasks();
      coef r = Hcoef_mulnotr_homog_homog(ctx(), &ca, 1, &cb, 1, par);
      Hcoef_fmaccnotr_homog_homog_homog(ctx(), &d, ca, 1, cb, 1, par);
      EXPECT_EQ(VELTA_postedtasks() > before, par == 1) << round;
      ASSERT_EQ(r.flag, BH_HOMOG);
      expect_same(coef_hpoly(r).serie, want);
      ASSERT_EQ(d.flag, BH_HOMOG);
      // d held a*b before: it is twice a*b now
      coef m2 = doublcoef(-2.0);
      ASSERT_TRUE(Hmultermecst(want, &m2));
      Hterme* twice = coef_hpoly(d).serie;
      coef_hpoly(d).serie = nullptr;
      bool failed = false;
      EXPECT_EQ(Hadd2terme(twice, want, &failed), nullptr) << round;
      EXPECT_FALSE(failed);
      for (coef* v : {&ca, &cb, &r, &d}) Hrelease2(v, 0, v, 0);
    }
  VELTA_setgrain(VELTA_GRAIN_DEFAULT);
  g_zlk_hmul_dense = dense;
}

// Payload sums: the cases the representation promises.
TEST_F(HomogArith, PayloadSums) {
  declare(2, 6);
  t_variable x("x"), y("y"), z("z");
  t_variable* xy[2] = {&x, &y};
  t_variable* xz[2] = {&x, &z};
  t_variable* xyz[3] = {&x, &y, &z};
  auto series = [&](t_variable** v, int n, std::vector<std::pair<int, std::vector<double>>> blocks) {
    int lo = 100, hi = -1;
    for (auto& [d, e] : blocks) lo = std::min(lo, d), hi = std::max(hi, d);
    Hterme* s = Hterme_create(lo, hi);
    for (auto& [d, e] : blocks) {
      Hterme_at(s, d) = Hcoef_cree((int)e.size(), BH_DBL, 0);
      for (size_t i = 0; i < e.size(); ++i) static_cast<double*>(Hterme_at(s, d).data)[i] = e[i];
    }
    return Hpoly_coef(Hpoly{Hvar_copy(v, n), s, n});
  };
  // [3,5] + [0,1]: range [0,5], degree 2 empty
  coef a = series(xy, 2, {{3, {1, 0, 0, 0}}, {5, {0, 0, 0, 0, 0, 2}}});
  coef b = series(xy, 2, {{0, {4}}, {1, {0, 1}}});
  coef r = Haddpoly(ctx(), &a, 0, &b, 0, 0);
  ASSERT_EQ(r.flag, BH_HOMOG);
  EXPECT_EQ(coef_hpoly(r).serie->degmin, 0);
  EXPECT_EQ(coef_hpoly(r).serie->degmax, 5);
  EXPECT_EQ(Hterme_at(coef_hpoly(r).serie, 2).data, nullptr);
  // A + (-A): zero
  coef m1 = doublcoef(-1);
  coef neg = Hcoef_mulnotr_homog_cst(ctx(), &r, 1, &m1, 1, 0);
  coef zero = Haddpoly(ctx(), &r, 1, &neg, 0, 0);
  EXPECT_EQ(zero.flag, BH_ZERO);
  // only degree 0 left: the number
  coef c = series(xy, 2, {{0, {4}}, {1, {0, 1}}});
  coef d = series(xy, 2, {{1, {0, -1}}});
  coef n = Haddpoly(ctx(), &c, 0, &d, 0, 0);
  ASSERT_EQ(n.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(n), 4.0);
  // different counts and variables: 215, 216, zero
  coef e = series(xyz, 3, {{1, {1, 0, 0}}});
  EXPECT_TRUE(raises(215, [&] { EXPECT_EQ(Haddpoly(ctx(), &r, 1, &e, 1, 0).flag, BH_ZERO); }));
  coef f = series(xz, 2, {{1, {1, 0}}});
  EXPECT_TRUE(raises(216, [&] { EXPECT_EQ(Haddpoly(ctx(), &r, 1, &f, 1, 0).flag, BH_ZERO); }));
  // a constant and a series without degree 0: one element of the constant's kind
  coef k = complcoef(complexe{1, 2});
  zlk_seterrorflag(0);
  coef s = Hcoef_add_cst_homog(ctx(), &k, 0, &f, 1, 0);
  EXPECT_EQ(k.flag, BH_ZERO);  // handed over
  EXPECT_EQ(zlk_errorflag(), 0);
  ASSERT_EQ(s.flag, BH_HOMOG);
  const Hcoef& b0 = Hterme_at(coef_hpoly(s).serie, 0);
  EXPECT_EQ(b0.kind, BH_ZDBL);
  EXPECT_EQ(b0.count, 1);
  EXPECT_EQ(elem(b0, 0), cd(1, 2));
  for (coef* v : {&r, &e, &f, &s}) h_freePoly(&coef_hpoly(*v));
}

// A dense double block plus a compacted complex block: a dense complex block.
TEST_F(HomogArith, DensePlusCompactedIsDense) {
  declare(2, 6);
  Hcoef d = Hcoef_cree(7, BH_DBL, 0), s = Hcoef_cree(7, BH_ZDBL, 0);
  static_cast<double*>(d.data)[1] = 3;
  static_cast<complexe*>(s.data)[5] = complexe{0, 1};
  ctx()->setHomog_Compact(1);
  Hcompact_compress(ctx(), &s);
  ctx()->setHomog_Compact(0);
  ASSERT_EQ(s.compact, eBHTypeCompact_SHORTINDICE);
  ASSERT_TRUE(haddcoef_homog(&d, &s));
  EXPECT_EQ(d.kind, BH_ZDBL);
  EXPECT_EQ(d.compact, eBHTypeCompact_NO);
  EXPECT_EQ(elem(d, 1), cd(3, 0));
  EXPECT_EQ(elem(d, 5), cd(0, 1));
  Hcoef_free(&d);
  Hcoef_free(&s);
}

// Products: (x+y)(x-y); degrees past the maximum (error 219 and zero, even
// when the product cancels, and for the fused form); a complex factor.
TEST_F(HomogArith, PayloadProducts) {
  declare(2, 3);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  auto series = [&](int d, std::vector<double> e) {
    Hterme* s = Hterme_create(d, d);
    Hterme_at(s, d) = Hcoef_cree((int)e.size(), BH_DBL, 0);
    for (size_t i = 0; i < e.size(); ++i) static_cast<double*>(Hterme_at(s, d).data)[i] = e[i];
    return Hpoly_coef(Hpoly{Hvar_copy(xy, 2), s, 2});
  };
  coef p = series(1, {1, 1}), m = series(1, {-1, 1});  // y + x, -y + x
  coef r = Hcoef_mulnotr_homog_homog(ctx(), &p, 1, &m, 1, 0);
  ASSERT_EQ(r.flag, BH_HOMOG);
  const Hcoef& b2 = Hterme_at(coef_hpoly(r).serie, 2);
  ASSERT_EQ(b2.count, 3);
  EXPECT_EQ(elem(b2, 0), cd(-1, 0));  // y^2
  EXPECT_EQ(elem(b2, 1), cd(0, 0));   // xy
  EXPECT_EQ(elem(b2, 2), cd(1, 0));   // x^2
  coef q = series(2, {0, 0, 0}), big = series(2, {1, 0, 0});
  EXPECT_TRUE(raises(219, [&] { EXPECT_EQ(Hcoef_mulnotr_homog_homog(ctx(), &big, 1, &q, 1, 0).flag, BH_ZERO); }));
  coef dest = series(0, {5});
  EXPECT_TRUE(raises(219, [&] { Hcoef_fmaccnotr_homog_homog_homog(ctx(), &dest, big, 1, r, 1, 0); }));
  EXPECT_EQ(dest.flag, BH_ZERO);
  coef i2 = complcoef(complexe{0, 2});
  coef ri = Hcoef_mulnotr_homog_cst(ctx(), &r, 1, &i2, 1, 0);
  ASSERT_EQ(ri.flag, BH_HOMOG);
  EXPECT_EQ(Hterme_at(coef_hpoly(ri).serie, 2).kind, BH_ZDBL);
  EXPECT_EQ(elem(Hterme_at(coef_hpoly(ri).serie, 2), 2), cd(0, 2));
  for (coef* v : {&p, &m, &r, &q, &big, &ri}) Hrelease2(v, 0, v, 0);
}

// The dispatch puts the smaller kind first and says so; a triple nobody
// registered is run-time error 473 with the result untouched.
TEST_F(HomogArith, DispatchOrderAndMissingTriple) {
  declare(2, 4);
  int swap;
  HMulTable* t = g_homoginfo.Hgettabmul(1, 1, swap);
  Htabmulcache_lock(t);
  static int seen_exch;
  HDALmul2bloc_register(BH_DBL, BH_ZDBL, BH_ZDBL,
                        [](void**, int, int*, const void*, int, const void*, int, const void*, int, const void*, int,
                           const HMulTable*, int exch) { seen_exch = exch; });
  Hcoef r = Hcoef_cree(3, BH_ZDBL, 0), z = Hcoef_cree(2, BH_ZDBL, 0), d = Hcoef_cree(2, BH_DBL, 0);
  seen_exch = -1;
  EXPECT_TRUE(HDALmul2bloc(&r, &z, &d, t));
  EXPECT_EQ(seen_exch, 1);
  seen_exch = -1;
  EXPECT_TRUE(HDALmul2bloc(&r, &d, &z, t));
  EXPECT_EQ(seen_exch, 0);
  Hcoef r2 = Hcoef_cree(3, BH_DBL, 0);
  HDALmul2bloc_register(BH_DBL, BH_ZDBL, BH_DBL, nullptr);
  EXPECT_TRUE(raises(473, [&] { EXPECT_FALSE(HDALmul2bloc(&r2, &z, &d, t)); }));
  EXPECT_NE(last_error_text().find("HDALmul2bloc"), std::string::npos);
  Htabmulcache_unlock(t);
  for (Hcoef* b : {&r, &z, &d, &r2}) Hcoef_free(b);
}

// A product whose kernel is missing gives zero and the operands stay whole.
TEST_F(HomogArith, MissingKernelGivesZeroAndKeepsOperands) {
  declare(2, 4);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  Hterme* s = Hterme_create(1, 1);
  Hterme_at(s, 1) = Hcoef_cree(2, BH_ZDBL, 0);
  static_cast<complexe*>(Hterme_at(s, 1).data)[0] = complexe{1, 1};
  coef a = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), s, 2});
  HDALmul2bloc_register(BH_ZDBL, BH_ZDBL, BH_ZDBL, nullptr);
  coef r;
  EXPECT_TRUE(raises(473, [&] { r = Hcoef_mulnotr_homog_homog(ctx(), &a, 1, &a, 1, 0); }));
  EXPECT_EQ(r.flag, BH_ZERO);
  ASSERT_EQ(a.flag, BH_HOMOG);
  EXPECT_EQ(elem(Hterme_at(coef_hpoly(a).serie, 1), 0), cd(1, 1));
  Hrelease2(&a, 0, &a, 0);
}

// A product by the zero constant is zero before any block is touched: no
// kind has a block cell for a zero constant, and none is looked up.
TEST_F(HomogArith, ProductByZeroTouchesNoBlock) {
  declare(2, 4);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  Hterme* s = Hterme_create(1, 1);
  Hterme_at(s, 1) = Hcoef_cree(2, BH_ZDBL, 0);
  static_cast<complexe*>(Hterme_at(s, 1).data)[0] = complexe{1, 1};
  coef a = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), s, 2});
  ASSERT_EQ(coef_kindrec(BH_ZDBL).Hcoef_mul_cst[BH_ZERO], coefvtable_default_Hcoef_mul_cst);
  const coef zero = coef_zero();
  zlk_seterrorflag(0);
  HmcoefC(&a, &zero);
  EXPECT_EQ(a.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 0);
}

// The block drivers: compaction only when the setting asks and it pays (a
// 10-element block with one non-zero element keeps it and the sentinel 10), an
// all-zero block freed, ranks sorted with their elements, a complex block
// without imaginary parts made real, a series narrowed only at its ends.
TEST_F(HomogArith, BlockDriversCompactSortAndClean) {
  declare(2, 9);
  Hcoef b = Hcoef_cree(10, BH_DBL, 0);
  static_cast<double*>(b.data)[4] = 7;
  Hcompact_compress(ctx(), &b);
  EXPECT_EQ(b.compact, eBHTypeCompact_NO);  // setting 0
  ctx()->setHomog_Compact(1);
  Hcompact_compress(ctx(), &b);
  ASSERT_EQ(b.compact, eBHTypeCompact_SHORTINDICE);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(pos_of(b.index, b.compact, 0), 4);
  EXPECT_EQ(pos_of(b.index, b.compact, 1), 10);
  Hcoef zero = Hcoef_cree(10, BH_DBL, 0);
  Hcompact_compress(ctx(), &zero);
  EXPECT_EQ(zero.kind, 0);
  EXPECT_EQ(zero.data, nullptr);
  ctx()->setHomog_Compact(0);
  Hcompact_uncompress(ctx(), &b);
  EXPECT_EQ(b.count, 10);
  EXPECT_EQ(elem(b, 4), cd(7, 0));
  Hcoef_free(&b);

  Hcoef u = Hcoef_cree(3, BH_DBL, eBHTypeCompact_SHORTINDICE);
  const int ranks[3] = {7, 2, 5};
  for (int i = 0; i < 3; ++i) {
    static_cast<uint16_t*>(u.index)[i] = (uint16_t)ranks[i];
    static_cast<double*>(u.data)[i] = 10.0 * ranks[i];
  }
  static_cast<uint16_t*>(u.index)[3] = 10;
  Hcompact_sort(&u);
  const int sorted[3] = {2, 5, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pos_of(u.index, u.compact, i), sorted[i]);
    EXPECT_EQ(elem(u, i), cd(10.0 * sorted[i], 0));
  }
  EXPECT_EQ(pos_of(u.index, u.compact, 3), 10);
  Hcoef_free(&u);

  Hcoef c = Hcoef_cree(2, BH_ZDBL, 0);
  static_cast<complexe*>(c.data)[1] = complexe{3, 0};
  EXPECT_EQ(Hcoef_supzero(&c), 1);
  EXPECT_EQ(c.kind, BH_DBL);
  EXPECT_EQ(elem(c, 1), cd(3, 0));
  Hcoef_free(&c);

  Hterme* s = Hterme_create(0, 4);
  for (int d : {0, 1, 2, 3, 4}) Hterme_at(s, d) = Hcoef_cree(g_homoginfo.size(d), BH_DBL, 0);
  static_cast<double*>(Hterme_at(s, 1).data)[0] = 1;
  static_cast<double*>(Hterme_at(s, 3).data)[2] = 1;
  s = Hterme_supzero(s);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->degmin, 1);
  EXPECT_EQ(s->degmax, 3);
  EXPECT_EQ(Hterme_at(s, 2).data, nullptr);  // kept inside the range, empty
  for (int d : {1, 3}) static_cast<double*>(Hterme_at(s, d).data)[d == 1 ? 0 : 2] = 0;
  EXPECT_EQ(Hterme_supzero(s), nullptr);
}

// Degree bounds of an absent variable: nothing found, bounds unchanged.
TEST_F(HomogArith, MinMaxOfAnAbsentVariable) {
  declare(2, 4);
  t_variable x("x"), y("y"), z("z");
  t_variable* xy[2] = {&x, &y};
  Hpoly h{Hvar_copy(xy, 2), Hterme_create(1, 1), 2};
  Hterme_at(h.serie, 1) = Hcoef_cree(2, BH_DBL, 0);
  int lo = 7, hi = -3;
  EXPECT_EQ(HMin_Max_Polynome(&lo, &hi, &h, &z), 0);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, -3);
  h_freePoly(&h);
}

}  // namespace

namespace {

// The monomial-truncation kernel of dense double blocks: the elements whose
// monomial has the listed exponents (every exponent without flags) are kept and
// multiplied by the constant, the others cleared; no survivor frees the block.
template <class T>
void multrmon_kernel(t_cctx*, Hcoef* b, const t_homogtabexp_base* t, const coef* c, const int* flags, int nvar,
                     const unsigned* e) {
  const auto* tab = static_cast<const t_homogtabexp<T>*>(t);
  int kept = 0;
  for (int i = 0; i < b->count; ++i) {
    bool ok = true;
    for (int k = 0; k < nvar; ++k)
      if ((!flags || flags[k]) && tab->get(i, k) != e[k]) ok = false;
    double& x = static_cast<double*>(b->data)[i];
    x = ok ? x * cstval(c).real() : 0.0;
    kept += ok && x != 0;
  }
  if (!kept) Hcoef_free(b);
}

class HomogTrunc : public HomogArith {
 protected:
  t_variable* vh = nullptr;
  std::unique_ptr<t_variable> x, y, z;
  t_variable* xy[2];
  troncature* T = nullptr;
  t_id_vtable* saved_ids = nullptr;
  void SetUp() override {
    declare(2, 6);
    // VHOMOG is an identifier of the global table, as a script makes it
    saved_ids = g_zlk_id_vtable;
    id_vtable_init();
    emptyid_vtable_init();
    variable_vtable_init();
    vh = adrvar(ctx(), "VHOMOG", 1);
    x = std::make_unique<t_variable>("x");
    y = std::make_unique<t_variable>("y");
    z = std::make_unique<t_variable>("z");
    xy[0] = x.get();
    xy[1] = y.get();
    for (int w : {1, 2}) g_zlk_coef_vtable[BH_DBL].Hcoef_HmultrmonterC[BH_DBL][0][w] = w == 1 ? multrmon_kernel<uint8_t> : multrmon_kernel<uint16_t>;
  }
  void TearDown() override {
    truncate({});
    t_arbreid** root = t_cctx::getGlobalArbreId();
    zlk_genarbre_destroy(*root);
    *root = nullptr;
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved_ids;
    x.reset();
    y.reset();
    z.reset();
    HomogArith::TearDown();
  }
  // Groups of (variables, maximum degree) as the current truncation.
  void truncate(std::vector<std::pair<std::vector<t_variable*>, int>> groups) {
    ctx()->setTronc(nullptr);
    if (T) annultronc(T);
    T = nullptr;
    troncature** tail = &T;
    for (auto& [vs, m] : groups) {
      auto* g = static_cast<troncature*>(malloc(sizeof(troncature)));
      cretronc_adr(g, m, vs.back());
      for (int i = (int)vs.size() - 2; i >= 0; --i) addcell(g, vs[i]);
      *tail = g;
      tail = &g->next;
    }
    if (T) ctx()->setTronc(T);
  }
  // (1 + x + y)^n as blocks of degrees 0..n.
  coef power(int n) {
    Hterme* s = Hterme_create(0, 1);
    Hterme_at(s, 0) = Hcoef_cree(1, BH_DBL, 0);
    Hterme_at(s, 1) = Hcoef_cree(2, BH_DBL, 0);
    static_cast<double*>(Hterme_at(s, 0).data)[0] = 1;
    static_cast<double*>(Hterme_at(s, 1).data)[0] = static_cast<double*>(Hterme_at(s, 1).data)[1] = 1;
    coef one = Hpoly_coef(Hpoly{Hvar_copy(xy, 2), s, 2});
    coef r = Hcoef_mulnotr_homog_cst(ctx(), &one, 1, doubleone(), 1, 0);
    for (int i = 1; i < n; ++i) r = Hcoef_mulnotr_homog_homog(ctx(), &r, 0, &one, 1, 0);
    Hrelease2(&one, 0, &one, 0);
    return r;
  }
  coef* doubleone() {
    static coef c = doublcoef(1.0);
    return &c;
  }
  std::vector<int> stackbuf() { return std::vector<int>((size_t)ctx()->getTroncwork()->getworksize() + 4); }
};

// VHOMOG truncated at 2: (1+x+y)·(1+x+y)² keeps degrees 0..2, each equal to
// the untruncated product's block; without the truncation the product is the
// untruncated one, and with x alone truncated it keeps the monomials of
// degree at most x's budget in x, whatever their total degree.
TEST_F(HomogTrunc, WindowKeepsWholeDegrees) {
  coef a = power(1), b = power(2);
  coef full = Hcoef_mulnotr_homog_homog(ctx(), &a, 1, &b, 1, 0);
  const t_mono all = monomials(coef_hpoly(full).serie);
  truncate({{{vh}, 2}});
  auto buf = stackbuf();
  t_troncworkstack stack(ctx()->getTroncwork(), buf.data());
  coef cut = Hcoef_multr_homog_homog(ctx(), &a, 1, &b, 1, &stack, 0);
  ASSERT_EQ(cut.flag, BH_HOMOG);
  EXPECT_EQ(coef_hpoly(cut).serie->degmax, 2);
  t_mono want = all;
  std::erase_if(want, [](auto& p) { return p.first[0] + p.first[1] > 2; });
  EXPECT_EQ(monomials(coef_hpoly(cut).serie), want);
  // the fused form over the same window
  coef d = power(1);
  Hcoef_fmacctr_homog_homog_homog(ctx(), &d, a, 1, b, 1, &stack, 0);
  EXPECT_EQ(monomials(coef_hpoly(d).serie), sum(want, monomials(coef_hpoly(a).serie)));
  for (auto groups : {std::vector<std::pair<std::vector<t_variable*>, int>>{}, {{{x.get()}, 1}}}) {
    truncate(groups);
    std::vector<int> b2(64);
    coef same = groups.empty() ? Hmultrpoly(ctx(), coef_hpoly(a), coef_hpoly(b), nullptr)
                               : Hmultrpoly(ctx(), coef_hpoly(a), coef_hpoly(b),
                                            &*std::make_unique<t_troncworkstack>(ctx()->getTroncwork(), b2.data()));
    t_mono kept = all;
    if (!groups.empty()) std::erase_if(kept, [](auto& p) { return p.first[0] > 1; });
    EXPECT_EQ(monomials(coef_hpoly(same).serie), kept);
    Hrelease2(&same, 0, &same, 0);
  }
  for (coef* v : {&a, &b, &full, &cut, &d}) Hrelease2(v, 0, v, 0);
}

// A budget above the maximum degree with a product reaching past it is error
// 219: clipping the window would drop kept terms. Truncating a homogeneous
// variable beside VHOMOG makes the product by a constant fail with 470.
TEST_F(HomogTrunc, WindowsPastTheMaximumAndTruncatedBlockVariables) {
  coef a = power(3), b = power(4);  // degrees up to 7 > 6
  truncate({{{vh}, 8}});
  auto buf = stackbuf();
  t_troncworkstack stack(ctx()->getTroncwork(), buf.data());
  EXPECT_TRUE(raises(219, [&] { EXPECT_EQ(Hcoef_multr_homog_homog(ctx(), &a, 1, &b, 1, &stack, 0).flag, BH_ZERO); }));
  coef d = power(1);
  EXPECT_TRUE(raises(219, [&] { Hcoef_fmacctr_homog_homog_homog(ctx(), &d, a, 1, b, 1, &stack, 0); }));
  EXPECT_EQ(d.flag, BH_ZERO);
  truncate({{{vh}, 2}, {{x.get()}, 1}});
  auto buf2 = stackbuf();
  t_troncworkstack stack2(ctx()->getTroncwork(), buf2.data());
  coef two = doublcoef(2.0);
  EXPECT_TRUE(raises(470, [&] { EXPECT_EQ(Hcoef_multr_homog_cst(ctx(), &a, 1, &two, 1, &stack2, 0).flag, BH_ZERO); }));
  EXPECT_EQ(a.flag, BH_HOMOG);
  for (coef* v : {&a, &b}) Hrelease2(v, 0, v, 0);
}

// Monomial truncation: x:1, y:1 keeps only the x·y term (2xy of (1+x+y)²); a
// variable outside the series with a positive degree gives zero; listed with
// degree 0 it changes nothing.
TEST_F(HomogTrunc, MonomialTruncation) {
  coef a = power(1);
  troncmon* xy1 = cretrmon(x.get(), 1);
  xy1->next = cretrmon(y.get(), 1);
  coef r = Hcoef_multrmon_homog_homog(ctx(), &a, 1, &a, 1, xy1, 0);
  ASSERT_EQ(r.flag, BH_HOMOG);
  EXPECT_EQ(monomials(coef_hpoly(r).serie), (t_mono{{{1, 1}, cd(2, 0)}}));
  troncmon* z1 = cretrmon(z.get(), 1);
  EXPECT_EQ(Hcoef_multrmon_homog_homog(ctx(), &a, 1, &a, 1, z1, 0).flag, BH_ZERO);
  coef three = doublcoef(3.0);
  EXPECT_EQ(Hcoef_multrmon_homog_cst(ctx(), &a, 1, &three, 1, z1, 0).flag, BH_ZERO);
  troncmon* x1 = cretrmon(x.get(), 1);
  coef s = Hcoef_multrmon_homog_cst(ctx(), &a, 1, &three, 1, x1, 0);
  EXPECT_EQ(monomials(coef_hpoly(s).serie), (t_mono{{{1, 0}, cd(3, 0)}}));
  for (troncmon* l : {xy1, z1, x1}) annultrmon(l);
  for (coef* v : {&a, &r, &s}) Hrelease2(v, 0, v, 0);
}

// VHOMOG in a truncation becomes every homogeneous variable, in declaration
// order and at its place; other groups and the original stay as they are.
TEST_F(HomogTrunc, VhomogReplacedByTheBlockVariables) {
  t_variable** saved = varhomog_act;
  varhomog_act = xy;
  truncate({{{z.get(), vh, x.get()}, 3}, {{z.get()}, 1}});
  const troncature* t = T;
  troncature* c = HtroncHomog2Var(t, vh);
  auto names = [](const troncature* g) {
    std::string s;
    for (const list_variable* l = g->variables; l; l = l->next) s += l->variable->getName();
    return s + ":" + std::to_string(g->degmax);
  };
  EXPECT_EQ(names(c), "zxyx:3");
  EXPECT_EQ(names(c->next), "z:1");
  EXPECT_EQ(names(t), "zVHOMOGx:3");
  annultronc(c);
  varhomog_act = saved;
}

// Kind-5 values with blocks are copied, released, added to a number and
// multiplied by one (plain, truncated, monomial-truncated) through the entries
// the number kinds reach, without run-time error 473.
TEST_F(HomogTrunc, EntriesOfNumbersAndBlocks) {
  coef a = power(2);
  coef c = a;
  coef_hpoly(c) = copyhomogene(coef_hpoly(a));
  EXPECT_NE(coef_hpoly(c).serie, coef_hpoly(a).serie);
  EXPECT_EQ(monomials(coef_hpoly(c).serie), monomials(coef_hpoly(a).serie));
  zlk_seterrorflag(0);
  coef two = doublcoef(2.0);
  coef s = Hcoef_add_cst_homog(ctx(), &two, 1, &a, 1, 0);
  coef p = Hcoef_mulnotr_cst_homog(ctx(), &two, 1, &a, 1, 0);
  coef q = Hcoef_multr_cst_homog(ctx(), &two, 1, &a, 1, nullptr, 0);
  troncmon* x1 = cretrmon(x.get(), 1);
  coef m = Hcoef_multrmon_cst_homog(ctx(), &two, 1, &a, 1, x1, 0);
  annultrmon(x1);
  EXPECT_EQ(zlk_errorflag(), 0);
  t_mono doubled = monomials(coef_hpoly(a).serie);
  for (auto& [e, v] : doubled) v *= 2;
  EXPECT_EQ(monomials(coef_hpoly(p).serie), doubled);
  EXPECT_EQ(monomials(coef_hpoly(q).serie), doubled);
  EXPECT_EQ(monomials(coef_hpoly(s).serie), sum(monomials(coef_hpoly(a).serie), t_mono{{{0, 0}, cd(2, 0)}}));
  // x:1 alone: every term with x to the power 1, whatever y's power
  EXPECT_EQ(monomials(coef_hpoly(m).serie), (t_mono{{{1, 0}, cd(4, 0)}, {{1, 1}, cd(4, 0)}}));
  for (coef* v : {&a, &c, &s, &p, &q, &m}) Hrelease2(v, 0, v, 0);
}

}  // namespace
